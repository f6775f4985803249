#pragma once
// The registry's scan: lines and their record fields found in one pass over each piece.

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "conversion/record/trim.h"
#include "conversion/registry/scan/batch.h"
#include "simd/path.h"
#include "text/lines.h"

namespace conversion {

/// The hot loop of a path; see ScanBatch.
using ScanFunction = void (*)(ScanBatch& batch);
ScanFunction ScanFunctionFor(simd::Path path);

/// A line of six fields as the scan found it (see RecordScanner). The views are valid during
/// the call only.
struct ScannedRecord {
  std::string_view tabFree;       ///< the fields as ReadRecord reads them, without tabs
  std::string_view operatorName;  ///< the fifth field, trimmed
  std::string_view line;          ///< the whole line, the fields cut off included
  bool named = true;              ///< the mode's nameStarts wants the name
  /// The taxpayer number's field (ScanMode::innField), untrimmed, when the scan found it.
  std::optional<std::string_view> innField;
};

/// What RecordScanner hands the lines to; see there.
template <class R>
concept RecordReader = requires(R reader, const R& constReader, std::string_view text, std::size_t number,
                                const ScannedRecord& record) {
  reader.Header(text);
  { constReader.Mode() } -> std::same_as<ScanMode>;
  reader.Line(text, number);
  reader.Fields(record);
};

/// Reads a registry that may arrive in pieces by the line splitting of LineAssembler, scanning
/// each piece once, and hands its lines to a reader (RecordReader), which has:
/// - `void Header(std::string_view line)`: the first line;
/// - `ScanMode Mode()`: how the lines from here on are scanned;
/// - `void Line(std::string_view line, std::size_t number)`: a further line (numbered from 1,
///   the header's 1) to be read by the step-by-step rules: the lines of ScanLine::exact and
///   those that run across a piece's end;
/// - `void Fields(const ScannedRecord& record)`: a further line of six fields as ReadRecord
///   reads it (with the mode's firstSixFields), found by the path's hot loop, without tabs
///   and, with the mode's plainText, of plain text.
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
  std::size_t lines() const { return count_; }

 private:
  template <RecordReader Reader>
  void ReadLine(std::string_view line, Reader& reader);

  /// Hands the lines of one call of the hot loop to the reader.
  template <RecordReader Reader>
  void Hand(std::string_view piece, const ScanLine* found, std::size_t count, Reader& reader);

  ScanFunction scan_;
  text::LineAssembler assembler_;  // the lines that run across a piece's end, and the first
  std::size_t count_ = 0;
  std::array<ScanLine, kScanBatchLines> found_;
};

template <RecordReader Reader>
void RecordScanner::ReadLine(std::string_view line, Reader& reader) {
  if (count_++ == 0) {
    reader.Header(line);
  } else {
    reader.Line(line, count_);
  }
}

template <RecordReader Reader>
void RecordScanner::Hand(std::string_view piece, const ScanLine* found, std::size_t count, Reader& reader) {
  for (const ScanLine* line = found; line != found + count; ++line) {
    const std::string_view text = piece.substr(line->begin, line->end - line->begin);
    if (line->exact) {
      reader.Line(text, count_ + line->number);
      continue;
    }
    ScannedRecord record{text, {}, piece.substr(line->begin, line->lineEnd - line->begin), line->named, std::nullopt};
    record.operatorName = TrimControls(piece.substr(line->nameBegin, line->nameEnd - line->nameBegin));
    if (line->innBegin != kUnknownField) record.innField = piece.substr(line->innBegin, line->innEnd - line->innBegin);
    reader.Fields(record);
  }
}

template <RecordReader Reader>
bool RecordScanner::Feed(std::string_view piece, Reader& reader) {
  // The line open from earlier pieces, and the first line, step by step.
  const std::size_t pos = assembler_.FeedWhile(
      piece, [&](std::string_view line) { ReadLine(line, reader); }, [&] { return count_ == 0; });
  if (pos == text::LineAssembler::kEnded) return false;
  if (pos == piece.size()) return true;
  ScanBatch batch{.text = piece.data(), .size = piece.size(), .pos = pos, .out = found_.data()};
  for (bool scanned = false; !scanned;) {
    batch.count = 0;
    batch.mode = reader.Mode();
    scan_(batch);
    Hand(piece, found_.data(), batch.count, reader);
    scanned = batch.count < kScanBatchLines || batch.ended;
  }
  count_ += batch.lines;
  if (batch.ended) {
    assembler_.EndAtNul();
    return false;
  }
  assembler_.KeepOpen(piece.substr(batch.pos), batch.afterCr);
  return true;
}

template <RecordReader Reader>
void RecordScanner::Finish(Reader& reader) {
  assembler_.Finish([&](std::string_view line) { ReadLine(line, reader); });
}

}  // namespace conversion
