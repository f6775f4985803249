#pragma once
// Line splitting and joining of the registry, field and result texts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/scan/byte_search.h"

namespace conversion {

/// Line break written behind every line of a joined text, the last one included.
inline constexpr std::string_view kLineBreak = "\r\n";

/// Splits a text that may arrive in pieces into lines. A line runs up to the next CR, LF or
/// NUL; behind it one CR and then one LF are passed over, also where a piece ends between
/// them. The first NUL ends the text; a line break at the very end adds no empty line; an
/// empty text has no lines. Lines inside a piece are handed over without copying.
class LineAssembler {
 public:
  /// Hands each line that the piece completes to `onLine(std::string_view)`. Returns false
  /// once the text has ended at a NUL: further pieces are not looked at.
  template <class OnLine>
  bool Feed(std::string_view piece, OnLine&& onLine);

  /// Ends the text: hands over the line still open, if any.
  template <class OnLine>
  void Finish(OnLine&& onLine);

 private:
  std::string carry_;      // the open line's bytes from earlier pieces
  bool lineOpen_ = false;  // a line has begun and not ended
  bool afterCr_ = false;   // the previous piece ended in a CR: an LF first in this one is its
  bool ended_ = false;     // a NUL was met
};

/// All lines of a whole text.
std::vector<std::string> SplitLines(std::string_view text);

template <class OnLine>
bool LineAssembler::Feed(std::string_view piece, OnLine&& onLine) {
  if (ended_ || piece.empty()) return !ended_;
  std::size_t lineStart = 0;
  std::size_t lfAfterCr = afterCr_ ? 0 : std::string_view::npos;  // where an LF is passed over
  afterCr_ = false;
  const auto endLine = [&](std::size_t at) {
    if (carry_.empty()) {
      onLine(piece.substr(lineStart, at - lineStart));
    } else {
      carry_.append(piece.substr(lineStart, at - lineStart));
      onLine(std::string_view(carry_));
      carry_.clear();
    }
    lineOpen_ = false;
  };
  ForEachOf<'\r', '\n', '\0'>(piece, 0, [&](std::size_t at) {
    const char c = piece[at];
    if (c == '\n' && at == lfAfterCr) {  // the LF of a CR LF
      lineStart = at + 1;
      return true;
    }
    lfAfterCr = c == '\r' ? at + 1 : std::string_view::npos;
    if (c == '\0') {
      // No further line begins at a NUL; one that has begun ends there, and so does the text.
      if (lineOpen_ || at > lineStart) endLine(at);
      ended_ = true;
      return false;
    }
    endLine(at);
    lineStart = at + 1;
    return true;
  });
  if (ended_) return false;
  afterCr_ = lfAfterCr == piece.size();
  if (lineStart < piece.size()) {  // the line runs on into the next piece
    carry_.append(piece.substr(lineStart));
    lineOpen_ = true;
  }
  return true;
}

template <class OnLine>
void LineAssembler::Finish(OnLine&& onLine) {
  if (lineOpen_) onLine(std::string_view(carry_));
  carry_.clear();
  lineOpen_ = false;
}

}  // namespace conversion
