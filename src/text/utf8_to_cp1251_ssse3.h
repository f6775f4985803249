#pragma once
// UTF-8 to Windows-1251 sixteen bytes at a time with SSSE3, for the text a registry is made
// of, plain text (simd/plain_text.h): the fast path of text::ConvertUtf8ToCp1251.

#include <cstddef>
#include <string_view>

namespace text::detail {

/// True when ConvertPlainBlocks runs: on the AVX2 path and above (see simd/path.h), whose
/// processors all have SSSE3.
bool HavePlainBlocks();

/// Converts `text` from `from` on as far as it holds only plain text, writing the Windows-1251 bytes at `to` and moving
/// it past them. `to` must be where the conversion of text[0, from) ends, in room for the whole text's conversion. A
/// text of fewer than sixteen bytes is left to the caller. Returns where the conversion
/// stopped: the text's end, or the first character the caller converts itself.
std::size_t ConvertPlainBlocks(std::string_view text, std::size_t from, char*& to);

}  // namespace text::detail
