#pragma once
// A file system in memory, with faults to inject, for tests of everything above the seam.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/platform.h"

namespace testing_support {

class MemoryFileSystem final : public platform::FileSystem {
 public:
  struct File {
    std::string bytes;
    platform::ErrorCode openError = 0;           ///< a reader is refused with this (locked)
    platform::ErrorCode deleteError = 0;         ///< deletion and replacement are refused with this (read-only, locked)
    std::optional<std::uint64_t> sizeHint = {};  ///< FactsOf and an open tell this, not the size (the file changed)
    /// FactsOf and an open tell this identity: Put and WriteReplacing give each new file its
    /// own; empty as a system that tells none.
    std::optional<platform::FileId> id = {};

    friend bool operator==(const File&, const File&) = default;
  };

  std::map<std::string, File> files;
  std::set<std::string> folders;
  /// Devices, FIFOs and sockets: each counts as a file, and deleting it takes it away.
  std::set<std::string> specials;
  /// Names that lead to the file, folder or special of another name (hard or symbolic
  /// links): Kind, FactsOf and ReadPieces follow them; a deletion or a replacement at the
  /// name takes the link away.
  std::map<std::string, std::string> links;

  std::size_t pieceSize = 4096;  ///< size of the pieces a file is read in
  /// Where the pieces of pieceSize end: a piece that begins here or further on has 4096 bytes.
  std::size_t piecedUpTo = std::string::npos;
  std::size_t reads = 0;  ///< how many times ReadPieces has opened a file
  /// How many times each name has been asked about (Kind, FactsOf) or opened (ReadPieces).
  std::map<std::string, std::size_t> asked;

  // Faults of WriteReplacing and PutBack.
  platform::ErrorCode createError = 0;    ///< no new file can be created
  std::optional<std::size_t> writeLimit;  ///< only this many bytes reach the new file (disk full)
  bool flushFails = false;                ///< everything is written but the flush fails
  platform::ErrorCode backupError = 0;    ///< no backup can be made (a file system without links)
  /// The step after the backup was made fails: the new file, or the backup put back, does
  /// not take the name's place.
  platform::ErrorCode replaceError = 0;

  /// Adds a file, or gives one new bytes, and returns its name.
  const std::string& Put(const std::string& name, std::string bytes);

  platform::PathKind Kind(const std::string& path) override;
  /// A special counts as a file of no size and no identity.
  platform::FileFacts FactsOf(const std::string& path) override;
  platform::ErrorCode Delete(const std::string& path) override;
  /// Tells the file's facts (its size sizeHint where set), then hands the bytes over in
  /// pieces of `pieceSize` (see piecedUpTo). A folder does not open, as on Windows.
  using FileSystem::ReadPieces;
  platform::ErrorCode ReadPieces(const std::string& path, const platform::OpenSink& opened,
                                 const platform::PieceSink& sink) override;
  /// The file of the name is the bytes afterwards, or as it was when a fault or the name's
  /// file (deleteError, a folder) stops the replacement. A file or a link at the name is kept
  /// as `backup`, with its identity; a folder or a special of that name stops it.
  platform::WriteResult WriteReplacing(const std::string& path, std::string_view bytes,
                                       const std::string& backup) override;
  /// The files, or links, of the two names swap, faults as for WriteReplacing.
  platform::WriteResult PutBack(const std::string& path, const std::string& backup) override;
  platform::ErrorCode TryCreateBeside(const std::string& path) override;
  /// The same name.
  bool SamePath(const std::string& a, const std::string& b) override;
  /// "error N" for the code N.
  std::string ErrorText(platform::ErrorCode code) override;
  /// The name with "/mem/" before it.
  std::string FullPath(const std::string& path) override;

 private:
  // The name a link at `name` leads to, else `name`.
  const std::string& Target(const std::string& name) const;
  // What a query and an open tell of a file.
  static platform::FileFacts FactsOfFile(const File& file);
  // Gives the file or link of `from` the name `to` too, whatever had it before taken away.
  void LinkAs(const std::string& from, const std::string& to);
  // LinkAs, and the name `from` taken away.
  void Move(const std::string& from, const std::string& to);
  // Whether the name holds a file or a link to keep.
  bool Holds(const std::string& name) const;
  // The checks of the name and its backup before a replacement; Written where it may go on.
  platform::WriteResult MayReplace(const std::string& path, const std::string& backup) const;

  std::uint64_t made_ = 0;  // the files made so far, for their identities
};

/// Error codes the memory file system reports.
inline constexpr platform::ErrorCode kNoSuchFile = 2;
inline constexpr platform::ErrorCode kIsAFolder = 21;
inline constexpr platform::ErrorCode kDiskFull = 28;

}  // namespace testing_support
