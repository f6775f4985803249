#pragma once
// The registry's scan: lines and their record fields found in one pass over each piece.

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/scan/byte_search.h"
#include "conversion/record.h"
#include "conversion/scan/batch.h"
#include "simd/path.h"

namespace conversion {

/// The hot loop of a path; see ScanBatch.
using ScanFunction = void (*)(ScanBatch& batch);
ScanFunction ScanFunctionFor(simd::Path path);

/// What RecordScanner hands the lines to; see there.
template <class R>
concept RecordReader = requires(R reader, const R& constReader, std::string_view text, std::size_t number) {
  reader.Header(text);
  { constReader.Mode() } -> std::same_as<ScanMode>;
  reader.Line(text, number);
  reader.Fields(text, text, text);
};

/// Reads a registry that may arrive in pieces by the line splitting of LineAssembler, scanning
/// each piece once, and hands its lines to a reader (RecordReader), which has:
/// - `void Header(std::string_view line)`: the first line;
/// - `ScanMode Mode()`: how the lines from here on are scanned;
/// - `void Line(std::string_view line, std::size_t number)`: a further line (numbered from 1,
///   the header's 1) to be read by the step-by-step rules: the lines of ScanLine::exact and
///   those that run across a piece's end;
/// - `void Fields(std::string_view tabFree, std::string_view operatorName, std::string_view line)`:
///   a further line of six fields as ReadRecord reads it (with the mode's firstSixFields),
///   found by the path's hot loop, without tabs and, with the mode's plainText, of plain
///   text; `line` is the whole line, the fields cut off included.
/// Other lines are counted only. The views are valid during the call only.
class RecordScanner {
 public:
  explicit RecordScanner(simd::Path path = simd::DefaultPath()) : scan_(ScanFunctionFor(path)) {}

  /// Reads the lines the piece completes. Returns false once a NUL has ended the text:
  /// further pieces are not looked at.
  template <RecordReader Reader>
  bool Feed(std::string_view piece, Reader& reader);

  /// Ends the text: reads the line still open, if any.
  template <RecordReader Reader>
  void Finish(Reader& reader);

  /// Lines so far, the first included.
  std::size_t lines() const { return lines_; }

 private:
  template <RecordReader Reader>
  void ReadLine(std::string_view line, Reader& reader);

  ScanFunction scan_;
  std::string carry_;  // the open line's bytes from earlier pieces
  std::size_t lines_ = 0;
  bool afterCr_ = false;  // the previous piece ended in a CR: an LF first in this one is its
  bool ended_ = false;    // a NUL was met
  std::array<ScanLine, kScanBatchLines> found_;
};

template <RecordReader Reader>
void RecordScanner::ReadLine(std::string_view line, Reader& reader) {
  if (lines_++ == 0) {
    reader.Header(line);
  } else {
    reader.Line(line, lines_);
  }
}

template <RecordReader Reader>
bool RecordScanner::Feed(std::string_view piece, Reader& reader) {
  if (ended_ || piece.empty()) return !ended_;
  std::size_t pos = afterCr_ && piece[0] == '\n' ? 1 : 0;
  afterCr_ = false;
  // The line open from earlier pieces, and the first line, step by step.
  while ((!carry_.empty() || lines_ == 0) && pos < piece.size()) {
    const std::size_t at = FindAny<'\r', '\n', '\0'>(piece, pos);
    if (at == piece.size()) {
      carry_.append(piece.substr(pos));
      return true;
    }
    const char c = piece[at];
    if (c == '\0' && carry_.empty() && at == pos) {  // no line begins at a NUL
      ended_ = true;
      return false;
    }
    carry_.append(piece.substr(pos, at - pos));
    ReadLine(carry_, reader);
    carry_.clear();
    if (c == '\0') {
      ended_ = true;
      return false;
    }
    pos = at + 1;
    if (c == '\r') {  // only a CR last in the piece leaves its LF to the next one
      if (pos == piece.size()) {
        afterCr_ = true;
      } else if (piece[pos] == '\n') {
        ++pos;
      }
    }
  }
  ScanBatch batch{.text = piece.data(), .size = piece.size(), .pos = pos, .out = found_.data()};
  do {
    batch.count = 0;
    batch.mode = reader.Mode();
    scan_(batch);
    for (std::size_t i = 0; i < batch.count; ++i) {
      const ScanLine& found = found_[i];
      const std::string_view line = piece.substr(found.begin, found.end - found.begin);
      if (found.exact) {
        reader.Line(line, lines_ + found.number);
      } else {
        reader.Fields(line, TrimControls(piece.substr(found.nameBegin, found.nameEnd - found.nameBegin)),
                      piece.substr(found.begin, found.lineEnd - found.begin));
      }
    }
  } while (batch.count == kScanBatchLines && !batch.ended);
  lines_ += batch.lines;
  if (batch.ended) {
    ended_ = true;
    return false;
  }
  if (batch.afterCr) afterCr_ = true;
  carry_.assign(piece.substr(batch.pos));
  return true;
}

template <RecordReader Reader>
void RecordScanner::Finish(Reader& reader) {
  if (!carry_.empty()) ReadLine(carry_, reader);
  carry_.clear();
}

}  // namespace conversion
