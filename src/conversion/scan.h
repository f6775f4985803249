#pragma once
// The registry's scan: lines and their record fields found in one pass over each piece.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/byte_search.h"
#include "conversion/record.h"
#include "conversion/scan_batch.h"

namespace conversion {

/// The ways the scan can look at the bytes, from the narrowest to the widest.
enum class ScanPath { Portable, Sse2, Avx2, Avx512 };

/// The widest path this processor has.
ScanPath WidestScanPath();

/// The path scans use unless told otherwise, chosen once: the widest, or the one the
/// environment variable DEFCODES_SCAN names (portable, sse2, avx2, avx512) when the processor
/// has it, so that a test run can force each path.
ScanPath DefaultScanPath();

/// The path's name as DEFCODES_SCAN spells it.
std::string_view ScanPathName(ScanPath path);

/// The hot loop of a path; see ScanBatch.
using ScanFunction = void (*)(ScanBatch& batch);
ScanFunction ScanFunctionFor(ScanPath path);

/// Reads a registry that may arrive in pieces by the line splitting and record rules of
/// LineAssembler and ReadRecord, scanning each piece once. The lines inside a piece are
/// found by the path's hot loop; the first line, lines with tabs and lines that run across a
/// piece's end are read step by step.
class RecordScanner {
 public:
  explicit RecordScanner(ScanPath path = DefaultScanPath()) : scan_(ScanFunctionFor(path)) {}

  /// Hands the text's first line to `onHeader(std::string_view)` and each further line that
  /// has an operator name, as ReadRecord reads it, to `onRecord(const Record&)`. The views
  /// are valid during the call only. Returns false once a NUL has ended the text: further
  /// pieces are not looked at.
  template <class OnHeader, class OnRecord>
  bool Feed(std::string_view piece, OnHeader&& onHeader, OnRecord&& onRecord);

  /// Ends the text: reads the line still open, if any.
  template <class OnHeader, class OnRecord>
  void Finish(OnHeader&& onHeader, OnRecord&& onRecord);

  /// Lines so far, the first included.
  std::size_t lines() const { return lines_; }

 private:
  template <class OnHeader, class OnRecord>
  void ReadLine(std::string_view line, OnHeader& onHeader, OnRecord& onRecord);

  ScanFunction scan_;
  std::string carry_;    // the open line's bytes from earlier pieces
  std::string scratch_;  // a line without its tabs
  std::size_t lines_ = 0;
  bool afterCr_ = false;  // the previous piece ended in a CR: an LF first in this one is its
  bool ended_ = false;    // a NUL was met
  std::array<ScanLine, kScanBatchLines> found_;
};

template <class OnHeader, class OnRecord>
void RecordScanner::ReadLine(std::string_view line, OnHeader& onHeader, OnRecord& onRecord) {
  if (lines_++ == 0) {
    onHeader(line);
    return;
  }
  const Record record = ReadRecord(line, scratch_);
  if (record.operatorName) onRecord(record);
}

template <class OnHeader, class OnRecord>
bool RecordScanner::Feed(std::string_view piece, OnHeader&& onHeader, OnRecord&& onRecord) {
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
    ReadLine(carry_, onHeader, onRecord);
    carry_.clear();
    if (c == '\0') {
      ended_ = true;
      return false;
    }
    pos = at + 1;
    if (c == '\r' && pos < piece.size() && piece[pos] == '\n') ++pos;
    if (c == '\r' && pos == piece.size()) afterCr_ = true;
  }
  ScanBatch batch{piece.data(), piece.size(), pos, 0, false, false, found_.data(), 0};
  do {
    batch.count = 0;
    scan_(batch);
    for (std::size_t i = 0; i < batch.count; ++i) {
      const ScanLine& found = found_[i];
      const std::string_view line = piece.substr(found.begin, found.end - found.begin);
      if (found.tab) {
        const Record record = ReadRecord(line, scratch_);
        if (record.operatorName) onRecord(record);
      } else {
        onRecord(Record{line, TrimControls(piece.substr(found.nameBegin, found.nameEnd - found.nameBegin))});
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

template <class OnHeader, class OnRecord>
void RecordScanner::Finish(OnHeader&& onHeader, OnRecord&& onRecord) {
  if (!carry_.empty()) ReadLine(carry_, onHeader, onRecord);
  carry_.clear();
}

}  // namespace conversion
