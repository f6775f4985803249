#pragma once
// UTF-8 sixteen bytes at a time for the text a registry is made of, ASCII and the letters
// А..я: telling such text from other, and converting it to Windows-1251 (the fast path of
// text::ConvertUtf8ToCp1251).

#include <cstddef>
#include <string_view>
#include <vector>

namespace text {

/// Scans `text` for plain text, ASCII and whole letters А..я, which converts to
/// Windows-1251 without fail, sixteen bytes at a time where the processor allows. Appends
/// to `odd` the offset of each block of sixteen bytes holding anything else, in order: the
/// blocks start at 0, 16, 32 and so on, the last one ends at the text's end (a text of
/// fewer than sixteen bytes is one block). A byte is judged with the one before it, so a
/// lead without its continuation shows in the block of the byte behind it. Returns whether
/// a plain block held letters. Stops soon after `most` are noted, with at least `most` in
/// `odd`: the scan is then incomplete.
bool ScanPlainText(std::string_view text, std::vector<std::size_t>& odd, std::size_t most);

}  // namespace text

namespace text::detail {

/// True when ConvertCyrillicBlocks can run on this processor (x86 with SSSE3).
bool HaveCyrillicBlocks();

/// Converts `text` from `from` on as far as it holds only ASCII and letters А..я (D0 90..BF,
/// D1 80..8F), writing the Windows-1251 bytes at `to` and moving it past them. `to` must be
/// where the conversion of text[0, from) ends, in room for the whole text's conversion. A
/// text of fewer than sixteen bytes is left to the caller. Returns where the conversion
/// stopped: the text's end, or the first character the caller converts itself.
std::size_t ConvertCyrillicBlocks(std::string_view text, std::size_t from, char*& to);

}  // namespace text::detail
