#include "conversion/scan/scan.h"

#include "conversion/line_break.h"
#include "conversion/scan/byte_search.h"

namespace conversion {

// The hot loops, one per instruction set, each in its own unit built for that set.
void ScanPortable(ScanBatch& batch);
#if defined(__x86_64__)
void ScanSse2(ScanBatch& batch);
void ScanAvx2(ScanBatch& batch);
void ScanAvx512(ScanBatch& batch);
#endif

ScanFunction ScanFunctionFor(simd::Path path) {
  switch (path) {
#if defined(__x86_64__)
    case simd::Path::Sse2: return ScanSse2;
    case simd::Path::Avx2: return ScanAvx2;
    case simd::Path::Avx512: return ScanAvx512;
#endif
    default: return ScanPortable;
  }
}

bool RecordScanner::ScanAhead(std::size_t index, std::string_view piece) noexcept {
  PieceScan& scan = ahead_[index % ahead_.size()];
  scan.index = PieceScan::kNone;
  {
    const std::lock_guard lock(modeLock_);
    scan.mode = mode_;
  }
  // Only plain-text checks make the scan costly enough to be worth its handing over: lines
  // of the legacy shape scanned ahead came out slower (27 against 25 ms for 1M lines).
  if (!scan.mode.plainText) return false;
  // The first full line begins behind the piece's first line break; a NUL there ends the text.
  const std::size_t at = FindAny<'\r', '\n', '\0'>(piece, 0);
  if (at == piece.size() || piece[at] == '\0') return true;
  bool crLast = false;
  ScanBatch batch{.text = piece.data(),
                  .size = piece.size(),
                  .pos = NextLineStart(piece.data(), piece.size(), at, crLast),
                  .out = nullptr};
  if (batch.pos == piece.size()) return true;
  batch.mode = scan.mode;
  scan.calls.clear();
  try {
    for (std::size_t found = 0;; found += batch.count) {
      if (scan.lines.size() < found + kScanBatchLines) scan.lines.resize(found + kScanBatchLines);
      scan.calls.push_back({batch, 0});
      batch.count = 0;
      batch.out = scan.lines.data() + found;
      scan_(batch);
      if (work_) work_->Count(index % ahead_.size(), scan.calls.size() - 1, piece, batch.mode, batch.out, batch.count);
      scan.calls.back().found = batch.count;
      if (batch.count < kScanBatchLines || batch.ended) break;
    }
  } catch (const std::bad_alloc&) {
    return true;  // Feed scans the piece itself
  }
  scan.end = batch;
  scan.text = piece.data();
  scan.size = piece.size();
  scan.index = index;
  return true;
}

const RecordScanner::PieceScan* RecordScanner::Ahead(std::size_t index, std::string_view piece, std::size_t pos) const {
  const PieceScan& scan = ahead_[index % ahead_.size()];
  const bool same = scan.index == index && scan.text == piece.data() && scan.size == piece.size() &&
                    !scan.calls.empty() && scan.calls.front().before.pos == pos;
  return same ? &scan : nullptr;
}

void RecordScanner::Publish(const ScanMode& mode) {
  const std::lock_guard lock(modeLock_);
  mode_ = mode;
}

}  // namespace conversion
