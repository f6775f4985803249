#pragma once
// What a new result changes against the old result file it replaces: the lines added and
// removed, compared as multisets (order does not matter, a line twice counts twice), by
// provider ID.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace conversion {

/// An old file or a new result larger than this is not compared. It bounds the time the
/// comparison takes and the index of the new result's lines it holds.
inline constexpr std::uint64_t kMostCompared = std::uint64_t{256} << 20;

/// The changes of the lines of one provider ID. Texts are Windows-1251.
struct ProviderChanges {
  std::string providerId;  ///< the text after a line's last ";"
  std::size_t added = 0;
  std::size_t removed = 0;
  std::vector<std::string> addedLines;    ///< with ChangeDetail::Lines: in the new result's order
  std::vector<std::string> removedLines;  ///< with ChangeDetail::Lines: in the old file's order

  friend bool operator==(const ProviderChanges&, const ProviderChanges&) = default;
};

struct Changes {
  enum class Old {
    None,  ///< no ordinary file of the result's name: nothing to compare
    Compared,
    Unreadable,  ///< the file could not be read: `readError` says why
    TooLarge,    ///< larger than kMostCompared
    NotAResult,  ///< its bytes are not a result's lines
  };
  Old old = Old::None;
  std::string readError;  ///< Unreadable: the system's error text, UTF-8
  std::size_t added = 0;
  std::size_t removed = 0;
  /// The provider IDs that have changes, numbers in numeric order (shorter IDs first, then
  /// byte by byte).
  std::vector<ProviderChanges> providers;

  friend bool operator==(const Changes&, const Changes&) = default;
};

enum class ChangeDetail {
  Counts,  ///< the counts alone
  Lines,   ///< the counts and every added and removed line
};

/// Compares the lines of the new result `result` (every line ended by CR LF) with those of
/// the file `oldName`, when that is an ordinary file (not a folder, device, FIFO or socket).
/// A file counts as a result when it has no NUL byte, every line ends with CR LF and each
/// holds a record of six fields, ";" and a provider ID; a file of no bytes (by its size, not
/// opened) is a result of no lines.
/// Never fails: a file that cannot be read, is larger than `mostBytes` (or the new result is)
/// or is not a result is reported so. Only reads the file, piece by piece, and closes it
/// before returning; memory holds an index of the new result's lines from the first that
/// differs, and with ChangeDetail::Lines the lines that changed.
Changes CompareWithOld(const std::string& oldName, std::string_view result, ChangeDetail detail,
                       platform::FileSystem& fs, std::uint64_t mostBytes = kMostCompared);

/// The line of the success box that tells the changes, in Russian, UTF-8; empty for
/// Old::None.
std::string DescribeChanges(const Changes& changes);

}  // namespace conversion
