#pragma once
// The name of the new file that is written in full before it takes another file's place.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// The longest part of the replaced file's name that a replacement's name repeats, in bytes:
/// with the dots and letters around it the name stays within every system's 255.
inline constexpr std::size_t kReplacementNameKept = 100;

/// A name for a new file that is to replace `path`, beside it: the folder part of `path` (up
/// to its last character of `separators`), a dot, the file part (at most
/// kReplacementNameKept bytes of it, whole UTF-8 characters), a dot and six random letters
/// and digits. It is unlike any other name for all practical purposes, but the file must
/// still be created exclusively.
std::string ReplacementName(const std::string& path, std::string_view separators);

}  // namespace platform
