/*
 * Copies out the lines that LineAssembler finds in a whole text fed as one piece.
 */
#include "text/lines.h"

namespace text {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  LineAssembler assembler;
  const auto keep = [&](std::string_view line) { lines.emplace_back(line); };
  assembler.Feed(text, keep);
  // Hands over a last line that has no break, such as the b of "a\nb".
  assembler.Finish(keep);
  return lines;
}

}  // namespace text
