#pragma once
// The core's only seam to the operating system: file queries, deletion, whole-file reading,
// replacing a file by new bytes, and the system's error texts. Paths are UTF-8; file contents
// are raw bytes.
// posix.cpp and win32.cpp implement it; tests substitute their own implementation.

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The system's error code: errno on POSIX, GetLastError() on Windows. 0 means none.
using ErrorCode = std::uint32_t;

enum class PathKind { None, File, Folder };

/// Takes the bytes of a file piece by piece, in order; returns false to stop reading.
using PieceSink = std::function<bool(std::string_view piece)>;

/// Which file a name leads to, as the system tells files apart: the device and inode on
/// POSIX, the volume serial number and file index on Windows.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;

  friend bool operator==(const FileId&, const FileId&) = default;
};

/// What the system tells of a file: at once on its open for reading (OpenSink), or asked of
/// a name (FileSystem::FactsOf).
struct FileFacts {
  PathKind kind = PathKind::File;  ///< None: no file of the name; a folder, where the system opens one
  std::uint64_t size = 0;          ///< the bytes of a file on disk; 0 for a device, a pipe or a folder
  std::optional<FileId> id = {};   ///< empty where the system does not tell
  bool special = false;            ///< asked of a name only: FileSystem::FactsOf
};

/// Takes the facts of a file just opened for reading, before any of its bytes; returns false
/// to read none of them.
using OpenSink = std::function<bool(const FileFacts& facts)>;

/// The most bytes a piece of ReadPieces holds: small enough to stay in the processor's
/// second-level cache while the registry's scan reads it.
inline constexpr std::size_t kPieceSize = 128 << 10;

struct ReadResult {
  ErrorCode error = 0;  ///< 0 when the file was opened and read whole
  std::string bytes;
};

/// How WriteReplacing or PutBack ended. Whatever failed, a file of the name is as it was
/// before, whole, and the new file made for the bytes is gone.
enum class WriteStatus {
  Written,         ///< written whole, flushed to disk and put in the name's place
  CreateFailed,    ///< no new file could be made in the name's folder
  WriteFailed,     ///< the write, flush or close of the new file stopped short
  BackupNotAFile,  ///< the backup name holds a folder, device, FIFO or socket: nothing replaced
  BackupFailed,    ///< the file of the name could not be kept under the backup name: nothing replaced
  ReplaceFailed,   ///< the file of the name, or a folder, could not be replaced
};

struct WriteResult {
  WriteStatus status = WriteStatus::Written;
  ErrorCode error = 0;
  bool kept = false;  ///< Written: the file the name had is kept as the backup
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Attribute query, the file not opened: less than FactsOf asks. A failed query counts as
  /// no file; anything but a folder is a file.
  virtual PathKind Kind(const std::string& path) = 0;

  /// All the system tells of the file a name leads to, links followed, in one query: its
  /// kind (None when the query fails), its size (only a hint: the file may change before it
  /// is read), its identity, and whether it is special: a device, FIFO or socket, directly or
  /// through symbolic links, or a name that leads into /proc, where the names stand for
  /// processes' open streams (/dev/stdout is a link to /proc/self/fd/1, whatever that stream
  /// is), so no file to be replaced. A system whose devices are not in its file system
  /// (Windows) has no special names.
  virtual FileFacts FactsOf(const std::string& path) = 0;

  /// One deletion attempt, no attribute changed and no retry. Returns 0 on success, else
  /// the error code taken straight after the failed attempt.
  virtual ErrorCode Delete(const std::string& path) = 0;

  /// Opens the file for reading, shared with readers only, tells `opened` (when set) what
  /// the open found of it, and then, unless `opened` says no, hands all of its bytes to
  /// `sink` in pieces of a size of its choosing, in order, keeping the file open until the
  /// last one. Returns 0, or the error code of the failed open or read.
  virtual ErrorCode ReadPieces(const std::string& path, const OpenSink& opened, const PieceSink& sink) = 0;
  ErrorCode ReadPieces(const std::string& path, const PieceSink& sink) { return ReadPieces(path, {}, sink); }

  /// Replaces the file `path` by `bytes`, so that nothing is ever written through a link
  /// planted at the name and a failure leaves an old file as it was: the bytes go whole into
  /// a new file of their own in the name's folder (created exclusively, never through a link,
  /// shared with nobody), which is flushed to disk, closed, and only then put in the name's
  /// place in one step (a link at the name is replaced, not followed).
  /// A file at the name that is no folder (a link at it too) is kept as `backup`, in the same
  /// folder, before that step: the file itself takes the backup name, nothing is copied, and
  /// whatever had that name is replaced (a link there, not the file it leads to). A folder,
  /// device, FIFO or socket of the backup name, or a backup that cannot be made, stops the
  /// replacement before anything is replaced. So `path` is at every moment the old file or the
  /// new one; a failure after the backup was made leaves it the old one, kept as `backup` too.
  virtual WriteResult WriteReplacing(const std::string& path, std::string_view bytes, const std::string& backup) = 0;

  /// Swaps the files `path` and `backup` of one folder: the file `backup` (asked by the caller
  /// to be one) takes the name `path`, and the file it replaces there, unless a folder,
  /// becomes `backup`; without a file at `path` the backup only takes its name. `path` is at
  /// every moment one of the two files, whole, and a failure leaves both as they were.
  virtual WriteResult PutBack(const std::string& path, const std::string& backup) = 0;

  /// Whether WriteReplacing could create its new file for `path`, the name's folder being
  /// there and open to writing: such a file is created and deleted again. 0, or why not.
  virtual ErrorCode TryCreateBeside(const std::string& path) = 0;

  /// True when both names have one full path (FullPath), letter case ignored where the
  /// system ignores it (Windows); false for an empty name. The files are not asked.
  virtual bool SamePath(const std::string& a, const std::string& b) = 0;

  /// True when the name `b`, of which FactsOf told `facts`, leads to the file `a` whose
  /// open told `id`: the same full path, or the same file reached another way (links,
  /// another name of it).
  bool SameFile(const std::string& a, const std::optional<FileId>& id, const std::string& b, const FileFacts& facts) {
    return SamePath(a, b) || (id && facts.id == id);
  }

  /// The system's message for an error code in the system's default language, with trailing
  /// blanks, control characters and full stops cut off; empty when the system has none.
  virtual std::string ErrorText(ErrorCode code) = 0;

  /// The full path of a name relative to the current directory, for messages.
  virtual std::string FullPath(const std::string& path) = 0;
};

/// The file system of the machine the program runs on.
FileSystem& RealFileSystem();

/// The file's own name in a path: what follows its last folder separator ("/"; on Windows
/// also "\" and a drive's ":").
std::string FileNameOf(const std::string& path);

/// The size of a large page where the system has them, and the alignment that lets it back
/// memory with them from its first byte.
inline constexpr std::size_t kLargePage = 2u << 20;

/// Asks the system to back the whole large pages of the memory at `data` with large pages, so
/// that filling a large buffer takes far fewer page faults; memory holding no whole large page
/// is left as it is. Only a hint: where the system has no such thing for a user's program
/// (Windows, whose large pages need a privilege), nothing changes.
void PreferLargePages(void* data, std::size_t size);

/// Frees memory from NewAlignedMemory.
struct FreeAligned {
  std::size_t alignment = 0;
  void operator()(char* memory) const { ::operator delete (memory, std::align_val_t{alignment}); }
};
using AlignedMemory = std::unique_ptr<char, FreeAligned>;

/// `size` bytes, not zero-filled, beginning on an `alignment` boundary (a power of two), for
/// which large pages are asked (PreferLargePages): with a large page's alignment, the system
/// can back them with large pages from their first byte.
inline AlignedMemory NewAlignedMemory(std::size_t size, std::size_t alignment) {
  AlignedMemory memory(static_cast<char*>(::operator new (size, std::align_val_t{alignment})), FreeAligned{alignment});
  PreferLargePages(memory.get(), size);
  return memory;
}

/// Reads a whole file into memory through ReadPieces.
inline ReadResult ReadAll(FileSystem& fs, const std::string& path) {
  ReadResult result;
  result.error = fs.ReadPieces(path, [&](std::string_view piece) {
    result.bytes.append(piece);
    return true;
  });
  if (result.error != 0) result.bytes.clear();
  return result;
}

/// Cuts trailing blanks, control characters (line breaks included) and full stops.
inline std::string TrimErrorText(std::string s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) <= 0x20 || s.back() == '.')) {
    s.pop_back();
  }
  return s;
}

}  // namespace platform
