#pragma once
// The hot loop of the registry scan, written once over a block classifier and compiled once per
// instruction set (scan_portable.cpp, scan_sse2.cpp, scan_avx2.cpp, scan_avx512.cpp).
//
// Each of those files is built with its own instruction-set flags, so this header uses no
// library code and its functions have internal linkage: no copy compiled for a wider unit can
// be picked by the linker for code that runs on a narrower processor.

#include <cstddef>
#include <cstdint>

#include "conversion/scan_batch.h"

namespace conversion {
namespace {  // one private copy per instruction-set unit, see above

/// The bytes of interest in up to 64 bytes: bit i stands for the byte at i.
struct BlockMasks {
  std::uint64_t breaks;      // CR, LF, NUL
  std::uint64_t separators;  // ";"
  std::uint64_t tabs;
};

/// Classifies `n` (at most 64) bytes one at a time: the last block of a short piece, and every
/// block on processors without a vector path.
[[gnu::always_inline]] inline BlockMasks ClassifyBytes(const char* p, std::size_t n) {
  BlockMasks m{0, 0, 0};
  for (std::size_t k = 0; k < n; ++k) {
    const char c = p[k];
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (c == '\r' || c == '\n' || c == '\0') m.breaks |= bit;
    if (c == ';') m.separators |= bit;
    if (c == '\t') m.tabs |= bit;
  }
  return m;
}

/// The bits of a block's mask for the bytes at or after `from`.
[[gnu::always_inline]] inline std::uint64_t FromOffset(std::size_t from, std::size_t block) {
  if (from <= block) return ~std::uint64_t{0};
  return from - block >= 64 ? 0 : ~std::uint64_t{0} << (from - block);
}

/// Scans `batch` from `batch.pos` with `Classify(const char*)`, which classifies the 64 bytes
/// at a pointer. See ScanBatch for what it finds and where it stops.
template <BlockMasks (*Classify)(const char*)>
[[gnu::always_inline]] inline void ScanWith(ScanBatch& batch) {
  const char* const text = batch.text;
  const std::size_t size = batch.size;
  ScanLine* const out = batch.out;
  std::size_t count = batch.count;
  std::size_t lines = 0;
  std::size_t lineStart = batch.pos;
  std::size_t separators = 0;  // in the line so far
  std::size_t fourth = 0;
  std::size_t fifth = 0;
  bool tab = false;
  for (std::size_t block = lineStart; block < size; block += 64) {
    BlockMasks m;
    if (size - block >= 64) {
      m = Classify(text + block);
    } else if (size >= 64) {
      // The last, partial block is read as the piece's final 64 bytes, the ones seen shifted off.
      const std::size_t seen = 64 - (size - block);
      m = Classify(text + size - 64);
      m.breaks >>= seen, m.separators >>= seen, m.tabs >>= seen;
    } else {
      m = ClassifyBytes(text + block, size - block);
    }
    std::uint64_t events = m.breaks | m.separators;
    while (events != 0) {
      const unsigned k = static_cast<unsigned>(__builtin_ctzll(events));
      const std::uint64_t bit = events & (0 - events);
      events &= events - 1;
      const std::size_t at = block + k;
      if (m.separators & bit) {
        ++separators;
        if (separators == 4) fourth = at;
        if (separators == 5) fifth = at;
        continue;
      }
      if (at < lineStart) continue;  // the LF of a CR LF already passed over
      const char c = text[at];
      // Rare: a tab between the line's start and this break marks the line.
      if (m.tabs != 0 && (m.tabs & (bit - 1) & FromOffset(lineStart, block)) != 0) tab = true;
      if (c == '\0' && at == lineStart) {  // no line begins at a NUL
        batch.ended = true;
        break;
      }
      ++lines;
      if (tab) {
        out[count++] = ScanLine{lineStart, at, 0, 0, true};
      } else {
        const std::size_t fields = at == lineStart ? 0 : separators + 1 - (text[at - 1] == ';');
        if (fields == 6) out[count++] = ScanLine{lineStart, at, fourth + 1, fifth, false};
      }
      if (c == '\0') {
        batch.ended = true;
        break;
      }
      lineStart = at + 1;
      if (c == '\r') {
        if (lineStart < size && text[lineStart] == '\n') {
          ++lineStart;
        } else if (lineStart == size) {
          batch.afterCr = true;
        }
      }
      separators = 0;
      tab = false;
      if (count == kScanBatchLines) break;
    }
    if (batch.ended || count == kScanBatchLines) break;
    if (m.tabs != 0 && (m.tabs & FromOffset(lineStart, block)) != 0) tab = true;  // the open line's
  }
  batch.pos = batch.ended ? size : lineStart;
  batch.count = count;
  batch.lines += lines;
}

}  // namespace
}  // namespace conversion
