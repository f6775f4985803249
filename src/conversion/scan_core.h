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

/// Adds a line's separators among one block's bytes (`semis`, the block at `block`) to the
/// count of its earlier blocks, noting where the fourth and the fifth stand.
[[gnu::always_inline]] inline void AddSeparators(std::uint64_t semis, std::size_t block, std::size_t& separators,
                                                 std::size_t& fourth, std::size_t& fifth) {
  if (semis == 0) return;
  if (separators < 5) {
    std::uint64_t s = semis;
    for (std::size_t i = separators; i < 3 && s != 0; ++i) s &= s - 1;  // up to the fourth
    if (separators <= 3 && s != 0) {
      fourth = block + static_cast<std::size_t>(__builtin_ctzll(s));
      s &= s - 1;
    }
    if (s != 0) fifth = block + static_cast<std::size_t>(__builtin_ctzll(s));
  }
  separators += static_cast<std::size_t>(__builtin_popcountll(semis));
}

/// Scans `batch` from `batch.pos` with `Classify(const char*)`, which classifies the 64 bytes
/// at a pointer. See ScanBatch for what it finds and where it stops. The loop walks the line
/// breaks of each block; a line's separators are counted from the block's mask at once.
template <BlockMasks (*Classify)(const char*)>
[[gnu::always_inline]] inline void ScanWith(ScanBatch& batch) {
  const char* const text = batch.text;
  const std::size_t size = batch.size;
  ScanLine* const out = batch.out;
  std::size_t count = batch.count;
  std::size_t lines = 0;
  std::size_t lineStart = batch.pos;
  std::size_t separators = 0;  // in the line's earlier blocks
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
    std::uint64_t open = FromOffset(lineStart, block);  // the block's bytes of the open line
    std::uint64_t breaks = m.breaks;
    while (breaks != 0) {
      const std::uint64_t bit = breaks & (0 - breaks);
      breaks &= breaks - 1;
      const std::size_t at = block + static_cast<std::size_t>(__builtin_ctzll(bit));
      if (at < lineStart) continue;  // the LF of a CR LF already passed over
      const std::uint64_t line = open & (bit - 1);
      if ((m.tabs & line) != 0) tab = true;  // rare: the line is read by the step-by-step rules
      AddSeparators(m.separators & line, block, separators, fourth, fifth);
      const char c = text[at];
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
      open = FromOffset(lineStart, block);
    }
    if (batch.ended || count == kScanBatchLines) break;
    if ((m.tabs & open) != 0) tab = true;
    AddSeparators(m.separators & open, block, separators, fourth, fifth);
  }
  batch.pos = batch.ended ? size : lineStart;
  batch.count = count;
  batch.lines += lines;
}

}  // namespace
}  // namespace conversion
