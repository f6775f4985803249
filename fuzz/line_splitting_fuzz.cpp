// text::LineAssembler, fed the text in pieces, and text::SplitLines against
// testing_support::ReferenceSplit.
//
// Input: [count] [count piece lengths] [text]
//   count: its low four bits give how many piece lengths follow (0..15).
//   The text is fed in pieces of those lengths (0: an empty piece) over and over until it is
//   used up; with no length above 0 it is fed whole.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "support/reference_conversion.h"
#include "text/lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::size_t count = std::min<std::size_t>(data[0] & 15u, size - 1);
  const std::vector<uint8_t> lengths(data + 1, data + 1 + count);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1 + count, size - 1 - count);
  const std::vector<std::string> expected = testing_support::ReferenceSplit(text);

  std::vector<std::string> lines;
  const auto keep = [&](std::string_view line) { lines.emplace_back(line); };
  text::LineAssembler assembler;
  // Each piece in a heap block of its exact size, so AddressSanitizer reports a read past it.
  const auto feed = [&](std::size_t from, std::size_t n) {
    const std::vector<char> piece(text.begin() + from, text.begin() + from + n);
    const bool more = assembler.Feed(std::string_view(piece.data(), piece.size()), keep);
    Check(more == (text.substr(0, from + n).find('\0') == std::string_view::npos),
          "Feed's answer does not tell whether a NUL has ended the text");
  };
  if (std::all_of(lengths.begin(), lengths.end(), [](uint8_t n) { return n == 0; })) {
    feed(0, text.size());
  } else {
    for (std::size_t from = 0, k = 0; from < text.size(); ++k) {
      const std::size_t n = std::min<std::size_t>(lengths[k % lengths.size()], text.size() - from);
      feed(from, n);
      from += n;
    }
  }
  assembler.Finish(keep);
  Check(lines == expected, "LineAssembler differs from ReferenceSplit");
  Check(text::SplitLines(text) == expected, "SplitLines differs from ReferenceSplit");
  return 0;
}
