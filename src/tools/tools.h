#pragma once
// Pattern replacement and file removal used by the conversion.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tools {

/// Flags of ReplacePattern; combine with |. No flag replaces the first occurrence, matching
/// letter case exactly.
enum ReplaceFlags : unsigned {
  ReplaceAll = 1,  ///< replace every occurrence, not only the leftmost
  IgnoreCase = 2,  ///< match without regard to Windows-1251 letter case
};

constexpr ReplaceFlags operator|(ReplaceFlags a, ReplaceFlags b) {
  return static_cast<ReplaceFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

/// Returns Source with occurrences of OldPattern replaced by NewPattern, scanning left to
/// right without overlaps; text put in by a replacement is never searched. An empty
/// OldPattern changes nothing.
std::string ReplacePattern(std::string_view Source, std::string_view OldPattern, std::string_view NewPattern,
                           ReplaceFlags Flags);

/// Deletes the file TargetFile if there is one. True when the name is empty, names no file
/// (a folder counts as none) or the file was deleted. A failed deletion returns false, or
/// with RaiseOnError raises Error "Невозможно удалить файл "<name>": <system text>".
bool RemoveFile(const std::string& TargetFile, bool RaiseOnError,
                platform::FileSystem& fs = platform::RealFileSystem());

/// RemoveFile's message for a file that could not be deleted, for whatever cannot replace one
/// for the same reason: "Невозможно удалить файл "<name>": <system text>".
std::string RemoveFileMessage(const std::string& TargetFile, const std::string& systemText);

}  // namespace tools
