#pragma once
// A result file's text read line by line as it arrives in pieces, each line's bytes looked
// at once: its line break, its ";" and the bytes no result has are found in one scan.

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/result/result_line.h"
#include "simd/byte_search.h"

namespace conversion {

/// Reads the lines of a result file, each ended by CR LF, as ReadResultLine reads them, and
/// finds where the text has any other line: a NUL, a tab, a CR or LF alone, a line that is
/// no result's line, or a last line without CR LF.
class ResultLineReader {
 public:
  /// Calls onLine(line) for each line whose CR LF the piece completes, its views valid for
  /// the call, until onLine returns false. Returns false, having stopped, where the text has
  /// another line or onLine returned false.
  template <class OnLine>
  bool Feed(std::string_view piece, OnLine&& onLine) {
    if (!sound_) return false;
    std::size_t start = 0;
    if (!carry_.empty()) {  // a line begun in earlier pieces ends at the first LF of this one
      const std::size_t lf = piece.find('\n');
      if (lf == std::string_view::npos) {
        // Only its last byte may be a CR, whose LF comes next.
        const std::size_t other = simd::FindAny<'\r', '\t', '\0'>(piece, 0);
        if (other + 1 < piece.size() || (other + 1 == piece.size() && piece[other] != '\r')) return sound_ = false;
        carry_.append(piece);
        return true;
      }
      std::string line = std::move(carry_);
      carry_.clear();
      line.append(piece.substr(0, lf + 1));
      if (ReadLines(line, onLine) != line.size()) return sound_ = false;
      start = lf + 1;
    }
    const std::string_view rest = piece.substr(start);
    const std::size_t open = ReadLines(rest, onLine);
    if (sound_) carry_.assign(rest.substr(open));
    return sound_;
  }

  /// True when the text ended behind a whole line, or had none.
  bool Finish() const { return sound_ && carry_.empty(); }

 private:
  // Hands over the whole lines of `text`; returns where the line that it does not end
  // begins (its size when it ends behind a whole line). Clears sound_ where it stops early.
  template <class OnLine>
  std::size_t ReadLines(std::string_view text, OnLine& onLine) {
    std::size_t begin = 0;
    LineMarks marks;
    simd::ForEachWideBlock<';', '\r'>(text, 0, [&](std::size_t start, std::uint64_t separators, std::uint64_t low) {
      std::uint64_t open = separators;  // the ";" not yet given to a line
      for (; low != 0; low &= low - 1) {
        const std::size_t at = start + static_cast<std::size_t>(__builtin_ctzll(low));
        switch (text[at]) {
          case '\r':
            if (at + 1 == text.size()) return false;  // its LF comes with the next piece
            if (text[at + 1] != '\n') return sound_ = false;
            break;
          case '\n': {
            if (at == begin || text[at - 1] != '\r') return sound_ = false;
            const std::uint64_t upToLf = ~std::uint64_t{0} >> (63 - (at - start));
            marks.Add(start, open & upToLf);
            open &= ~upToLf;
            const auto line = ReadMarkedLine(text, begin, at - 1, marks);
            if (!line || !onLine(*line)) return sound_ = false;
            begin = at + 1;
            marks = {};
            break;
          }
          case '\t':
          case '\0':
            return sound_ = false;
          default:  // another control character, which a record may hold
            break;
        }
      }
      marks.Add(start, open);
      return true;
    });
    return begin;
  }

  std::string carry_;  // the open line's bytes from earlier pieces
  bool sound_ = true;
};

}  // namespace conversion
