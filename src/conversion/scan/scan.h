#pragma once
// The registry's scan: lines and their record fields found in one pass over each piece.

#include <array>
#include <concepts>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/lines.h"
#include "conversion/record.h"
#include "conversion/scan/batch.h"
#include "platform/platform.h"
#include "simd/path.h"

namespace conversion {

/// The hot loop of a path; see ScanBatch.
using ScanFunction = void (*)(ScanBatch& batch);
ScanFunction ScanFunctionFor(simd::Path path);

/// A line of six fields as the scan found it (see RecordScanner). The views are valid during
/// the call only.
struct ScannedRecord {
  std::string_view tabFree;       ///< the fields as ReadRecord reads them, without tabs
  std::string_view operatorName;  ///< the fifth field, trimmed; with `converted`, converted
  std::string_view line;          ///< the whole line, the fields cut off included
  bool named = true;              ///< the mode's nameStarts wants the name
  /// The taxpayer number's field (ScanMode::innField), untrimmed, when the scan found it.
  std::optional<std::string_view> innField;
  std::size_t number = 0;  ///< the line's number, the header's 1
  /// ScanLine::converted, where the work on a piece scanned ahead converted the fields, and
  /// the operator name converted; innField then is a copy of the number.
  std::optional<std::string_view> converted = std::nullopt;
  std::string_view convertedName = {};
  std::size_t wanted = 0;  ///< ScanLine::wanted
};

/// Work on the lines of each call of the hot loop on a piece scanned ahead, for a reader that
/// takes some lines counted together rather than one by one (RecordScanner::ScanAhead).
class AheadWork {
 public:
  virtual ~AheadWork() = default;

  /// On the scanning thread, the lines one call found in `mode` (numbered from the piece's
  /// first line): may mark lines `counted`, keeping what it counted in the piece's place
  /// `place` (its index % platform::kPiecesAhead) as the call `call`'s.
  virtual void Count(std::size_t place, std::size_t call, std::string_view piece, const ScanMode& mode, ScanLine* lines,
                     std::size_t count) noexcept = 0;

  /// On the reading thread, before that call's lines are read, the piece's first line being
  /// `lineOffset` + 1: whether the reader takes the counts in place of the counted lines,
  /// which are otherwise read as the others.
  virtual bool Take(std::size_t place, std::size_t call, std::size_t lineOffset) = 0;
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
/// Pieces may be scanned ahead, on other threads (ScanAhead), while Feed reads earlier ones.
class RecordScanner {
 public:
  explicit RecordScanner(simd::Path path = simd::DefaultPath(), AheadWork* work = nullptr)
      : scan_(ScanFunctionFor(path)), work_(work) {}

  /// Reads the lines the piece completes. Returns false once a NUL has ended the text:
  /// further pieces are not looked at.
  template <RecordReader Reader>
  bool Feed(std::string_view piece, Reader& reader);

  /// Scans the piece of index `index` (from 0, in the order Feed gets them) in the mode the
  /// reader had when Feed last returned, as platform::PieceWork: on any thread, one piece
  /// at a time per index % platform::kPiecesAhead. Feed takes the lines found when it
  /// reaches the piece with its first full line where this scan began it, and for as long
  /// as the reader's mode is the one scanned in; it scans the rest itself. Returns false when
  /// the mode makes scanning ahead not worth it (without plain-text checks), and nothing
  /// was done.
  bool ScanAhead(std::size_t index, std::string_view piece) noexcept;

  /// Ends the text: reads the line still open, if any.
  template <RecordReader Reader>
  void Finish(Reader& reader);

  /// Lines so far, the first included.
  std::size_t lines() const { return count_; }

 private:
  // A piece scanned ahead: the hot loop's calls from the piece's first full line, each
  // handing back up to kScanBatchLines lines, and where each began.
  struct PieceScan {
    static constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t index = kNone;  // the piece's index; kNone while nothing stands here
    const char* text = nullptr;
    std::size_t size = 0;
    ScanMode mode;
    struct Call {
      ScanBatch before;   // the state it began in
      std::size_t found;  // the lines it handed back
    };
    std::vector<ScanLine> lines;
    std::vector<Call> calls;
    ScanBatch end{};  // the state behind the last call
  };

  template <RecordReader Reader>
  void ReadLine(std::string_view line, Reader& reader);

  /// Hands the lines of one call of the hot loop to the reader, but those counted when
  /// `counted` holds.
  template <RecordReader Reader>
  void Hand(std::string_view piece, const ScanLine* found, std::size_t count, Reader& reader, bool counted = false);

  /// The piece's scan ahead, when it began at `pos`; else nullptr.
  const PieceScan* Ahead(std::size_t index, std::string_view piece, std::size_t pos) const;

  /// The mode for scans ahead from here on.
  void Publish(const ScanMode& mode);

  ScanFunction scan_;
  AheadWork* const work_;
  LineAssembler assembler_;  // the lines that run across a piece's end, and the first
  std::size_t count_ = 0;
  std::size_t pieces_ = 0;  // pieces fed so far
  std::array<ScanLine, kScanBatchLines> found_;
  std::array<PieceScan, platform::kPiecesAhead> ahead_;
  std::mutex modeLock_;  // guards mode_, shared with the scans ahead
  ScanMode mode_;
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
void RecordScanner::Hand(std::string_view piece, const ScanLine* found, std::size_t count, Reader& reader,
                         bool counted) {
  for (const ScanLine* line = found; line != found + count; ++line) {
    if (counted && line->counted) continue;
    const std::string_view text = piece.substr(line->begin, line->end - line->begin);
    if (line->exact) {
      reader.Line(text, count_ + line->number);
      continue;
    }
    ScannedRecord record{text,        {},           piece.substr(line->begin, line->lineEnd - line->begin),
                         line->named, std::nullopt, count_ + line->number};
    if (line->converted) {
      // What is read of a record converted ahead lies in the conversion's bytes, one after
      // another: the piece, written by another processor, whose cache may be far, is left.
      const char* const at = line->converted;
      record.converted = std::string_view(at, line->convertedSize);
      record.convertedName = std::string_view(at + line->convertedSize, line->convertedNameSize);
      record.operatorName = record.convertedName;
      record.innField =
          std::string_view(at + line->convertedSize + line->convertedNameSize, line->innEnd - line->innBegin);
      record.wanted = line->wanted;
    } else {
      record.operatorName = TrimControls(piece.substr(line->nameBegin, line->nameEnd - line->nameBegin));
      if (line->innBegin != kUnknownField)
        record.innField = piece.substr(line->innBegin, line->innEnd - line->innBegin);
    }
    reader.Fields(record);
  }
}

template <RecordReader Reader>
bool RecordScanner::Feed(std::string_view piece, Reader& reader) {
  const std::size_t index = pieces_++;
  // The line open from earlier pieces, and the first line, step by step.
  const std::size_t pos = assembler_.FeedWhile(
      piece, [&](std::string_view line) { ReadLine(line, reader); }, [&] { return count_ == 0; });
  if (pos == LineAssembler::kEnded) return false;
  if (pos == piece.size()) {
    Publish(reader.Mode());
    return true;
  }
  ScanBatch batch{.text = piece.data(), .size = piece.size(), .pos = pos, .out = found_.data()};
  bool scanned = false;  // the piece's lines are all read
  if (const PieceScan* ahead = Ahead(index, piece, pos)) {
    // The calls made ahead, for as long as the reader's mode is theirs; the rest from here.
    std::size_t call = 0;
    for (const ScanLine* found = ahead->lines.data(); call < ahead->calls.size() && reader.Mode() == ahead->mode;
         found += ahead->calls[call++].found) {
      const bool counted = work_ != nullptr && work_->Take(index % ahead_.size(), call, count_);
      Hand(piece, found, ahead->calls[call].found, reader, counted);
    }
    scanned = call == ahead->calls.size();
    batch = scanned ? ahead->end : ahead->calls[call].before;
    batch.out = found_.data();
  }
  while (!scanned) {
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
  Publish(reader.Mode());
  return true;
}

template <RecordReader Reader>
void RecordScanner::Finish(Reader& reader) {
  assembler_.Finish([&](std::string_view line) { ReadLine(line, reader); });
}

}  // namespace conversion
