#pragma once
// UTF-8 inside, UTF-16 at the Win32 call: the two conversions every W call needs.

#include <string>
#include <string_view>

#include "text/utf16.h"

namespace platform {

/// A UTF-8 text as the wide string the W functions take.
inline std::wstring Wide(std::string_view utf8) {
  const std::u16string s = text::Utf8ToUtf16(utf8);
  return std::wstring(s.begin(), s.end());
}

/// A wide text of `n` characters as UTF-8.
inline std::string Narrow(const wchar_t* s, std::size_t n) {
  return text::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(s), n));
}

inline std::string Narrow(std::wstring_view s) { return Narrow(s.data(), s.size()); }

}  // namespace platform
