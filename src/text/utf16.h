#pragma once
// UTF-8 <-> UTF-16, for texts handed to and taken from the Windows W functions.

#include <string>
#include <string_view>

namespace text {

/// Converts UTF-8 to UTF-16; each malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);

/// Converts UTF-16 to UTF-8; each unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);

}  // namespace text
