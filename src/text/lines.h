#pragma once
// Line splitting and joining of the registry, field and result texts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "simd/byte_search.h"
#include "text/line_break.h"

namespace text {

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
  bool Feed(std::string_view piece, OnLine&& onLine) {
    return FeedWhile(piece, onLine, [] { return true; }) != kEnded;
  }

  /// Ends the text: hands over the line still open, if any.
  template <class OnLine>
  void Finish(OnLine&& onLine);

  /// Where FeedWhile stops when the text ended at a NUL.
  static constexpr std::size_t kEnded = std::string_view::npos;

  /// Feed for a reader that takes a piece's further lines another way (RecordScanner): hands
  /// over the line open from earlier pieces, then further lines as long as `more()` holds
  /// before each. Returns where the next line begins, the piece's size when it was all
  /// taken (its last line kept open), or kEnded. From a position short of the piece's size
  /// the reader reads the piece on and hands back its end: KeepOpen or EndAtNul.
  template <class OnLine, class More>
  std::size_t FeedWhile(std::string_view piece, OnLine&& onLine, More&& more);

  /// The rest of the piece is the beginning of a line that runs on into the next piece; a
  /// piece that ended in a CR has `crLast`.
  void KeepOpen(std::string_view rest, bool crLast) {
    carry_.assign(rest);
    afterCr_ = afterCr_ || crLast;
  }

  /// The text ended at a NUL.
  void EndAtNul() { ended_ = true; }

 private:
  std::string carry_;     // the open line's bytes from earlier pieces
  bool afterCr_ = false;  // the previous piece ended in a CR: an LF first in this one is its
  bool ended_ = false;    // a NUL was met
};

/// All lines of a whole text.
std::vector<std::string> SplitLines(std::string_view text);

template <class OnLine, class More>
std::size_t LineAssembler::FeedWhile(std::string_view piece, OnLine&& onLine, More&& more) {
  if (ended_) return kEnded;
  if (piece.empty()) return 0;  // a CR last in the piece before still waits for its LF
  std::size_t lineStart = afterCr_ && piece[0] == '\n' ? 1 : 0;
  afterCr_ = false;
  if (carry_.empty() && !more()) return lineStart;
  bool stopped = false;
  simd::ForEachOf<'\r', '\n', '\0'>(piece, lineStart, [&](std::size_t at) {
    if (at < lineStart) return true;  // the LF of a CR LF
    const char c = piece[at];
    // No line begins at a NUL; one that has begun ends there, and so does the text.
    if (c != '\0' || !carry_.empty() || at > lineStart) {
      if (carry_.empty()) {
        onLine(piece.substr(lineStart, at - lineStart));
      } else {
        carry_.append(piece.substr(lineStart, at - lineStart));
        onLine(std::string_view(carry_));
        carry_.clear();
      }
    }
    if (c == '\0') {
      ended_ = true;
      return false;
    }
    lineStart = NextLineStart(piece.data(), piece.size(), at, afterCr_);
    stopped = !more();
    return !stopped;
  });
  if (ended_) return kEnded;
  if (!stopped) {  // the line runs on into the next piece
    carry_.append(piece.substr(lineStart));
    return piece.size();
  }
  return lineStart;
}

template <class OnLine>
void LineAssembler::Finish(OnLine&& onLine) {
  if (!carry_.empty()) onLine(std::string_view(carry_));
  carry_.clear();
}

}  // namespace text
