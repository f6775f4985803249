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
  // For the plain-text test only (the loop without it never reads them):
  std::uint64_t high;      // above ASCII
  std::uint64_t leadD0;    // D0
  std::uint64_t leadD1;    // D1
  std::uint64_t trail;     // 80..BF, a continuation byte
  std::uint64_t lowTrail;  // 80..8F
};

/// Classifies `n` (at most 64) bytes one at a time: the last block of a short piece, and every
/// block on processors without a vector path.
[[gnu::always_inline]] inline BlockMasks ClassifyBytes(const char* p, std::size_t n) {
  BlockMasks m{};
  for (std::size_t k = 0; k < n; ++k) {
    const auto c = static_cast<unsigned char>(p[k]);
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (c == '\r' || c == '\n' || c == '\0') m.breaks |= bit;
    if (c == ';') m.separators |= bit;
    if (c == '\t') m.tabs |= bit;
    if (c >= 0x80) m.high |= bit;
    if (c == 0xD0) m.leadD0 |= bit;
    if (c == 0xD1) m.leadD1 |= bit;
    if (c >= 0x80 && c <= 0xBF) m.trail |= bit;
    if (c >= 0x80 && c <= 0x8F) m.lowTrail |= bit;
  }
  return m;
}

/// The masks of the block's bytes from `seen` on, as bits from 0.
[[gnu::always_inline]] inline void DropSeen(BlockMasks& m, std::size_t seen) {
  m.breaks >>= seen, m.separators >>= seen, m.tabs >>= seen;
  m.high >>= seen, m.leadD0 >>= seen, m.leadD1 >>= seen, m.trail >>= seen, m.lowTrail >>= seen;
}

/// The bytes of a block that are not plain text. A letter's continuation byte is judged with
/// the lead before it, so that a lead not followed by a letter's continuation shows at the
/// byte behind it. `leads` holds the block before's last byte if it is D0 (bit 0) or D1 (bit 1),
/// and is set to this block's.
[[gnu::always_inline]] inline std::uint64_t NotPlain(const BlockMasks& m, std::uint64_t& leads) {
  const std::uint64_t afterD0 = (m.leadD0 << 1) | (leads & 1);
  const std::uint64_t afterD1 = (m.leadD1 << 1) | (leads >> 1);
  leads = (m.leadD0 >> 63) | (m.leadD1 >> 63 << 1);
  const std::uint64_t letters = (afterD0 & m.trail & ~m.lowTrail) | (afterD1 & m.lowTrail);  // their second bytes
  return ((m.high & ~(m.leadD0 | m.leadD1)) | afterD0 | afterD1) & ~letters;
}

/// The bits of a block's mask for the bytes at or after `from`.
[[gnu::always_inline]] inline std::uint64_t FromOffset(std::size_t from, std::size_t block) {
  if (from <= block) return ~std::uint64_t{0};
  return from - block >= 64 ? 0 : ~std::uint64_t{0} << (from - block);
}

/// Adds a line's separators among one block's bytes (`semis`, the block at `block`) to the
/// count of its earlier blocks, noting where the fourth, the fifth and the sixth stand.
[[gnu::always_inline]] inline void AddSeparators(std::uint64_t semis, std::size_t block, std::size_t& separators,
                                                 std::size_t& fourth, std::size_t& fifth, std::size_t& sixth) {
  if (semis == 0) return;
  if (separators < 6) {
    std::uint64_t s = semis;
    for (std::size_t i = separators; i < 3 && s != 0; ++i) s &= s - 1;  // up to the fourth
    if (separators <= 3 && s != 0) {
      fourth = block + static_cast<std::size_t>(__builtin_ctzll(s));
      s &= s - 1;
    }
    if (separators <= 4 && s != 0) {
      fifth = block + static_cast<std::size_t>(__builtin_ctzll(s));
      s &= s - 1;
    }
    if (s != 0) sixth = block + static_cast<std::size_t>(__builtin_ctzll(s));
  }
  separators += static_cast<std::size_t>(__builtin_popcountll(semis));
}

/// Scans `batch` from `batch.pos` with `Classify(const char*)`, which classifies the 64 bytes
/// at a pointer, looking for plain text when `kPlainText`. See ScanBatch for what it finds and
/// where it stops. The loop walks the line breaks of each block; a line's separators are
/// counted from the block's mask at once.
template <BlockMasks (*Classify)(const char*), bool kPlainText>
[[gnu::always_inline]] inline void ScanWith(ScanBatch& batch) {
  const char* const text = batch.text;
  const std::size_t size = batch.size;
  const bool firstSix = batch.mode.firstSixFields;
  ScanLine* const out = batch.out;
  std::size_t count = batch.count;
  std::size_t lines = 0;
  std::size_t lineStart = batch.pos;
  std::size_t separators = 0;  // in the line's earlier blocks
  std::size_t fourth = 0;
  std::size_t fifth = 0;
  std::size_t sixth = 0;
  bool exact = false;
  std::uint64_t leads = 0;  // a line starts behind a line break, never behind a lead
  for (std::size_t block = lineStart; block < size; block += 64) {
    BlockMasks m;
    if (size - block >= 64) {
      m = Classify(text + block);
    } else if (size >= 64) {
      // The last, partial block is read as the piece's final 64 bytes, the ones seen shifted off.
      m = Classify(text + size - 64);
      DropSeen(m, 64 - (size - block));
    } else {
      m = ClassifyBytes(text + block, size - block);
    }
    // The bytes that send a line to the step-by-step rules; rare.
    std::uint64_t rare = m.tabs;
    if constexpr (kPlainText) rare |= NotPlain(m, leads);
    std::uint64_t open = FromOffset(lineStart, block);  // the block's bytes of the open line
    std::uint64_t breaks = m.breaks;
    while (breaks != 0) {
      const std::uint64_t bit = breaks & (0 - breaks);
      breaks &= breaks - 1;
      const std::size_t at = block + static_cast<std::size_t>(__builtin_ctzll(bit));
      if (at < lineStart) continue;  // the LF of a CR LF already passed over
      const std::uint64_t line = open & (bit - 1);
      if ((rare & (line | bit)) != 0) exact = true;  // the break shows a lead last in the line
      AddSeparators(m.separators & line, block, separators, fourth, fifth, sixth);
      const char c = text[at];
      if (c == '\0' && at == lineStart) {  // no line begins at a NUL
        batch.ended = true;
        break;
      }
      ++lines;
      if (exact) {
        out[count++] = ScanLine{lineStart, at, 0, 0, batch.lines + lines, true};
      } else if (firstSix && separators >= 6) {  // six fields, the sixth empty if it ends in ";"
        if (fifth + 1 != sixth) out[count++] = ScanLine{lineStart, sixth, fourth + 1, fifth, batch.lines + lines, false};
      } else {
        const std::size_t fields = at == lineStart ? 0 : separators + 1 - (text[at - 1] == ';');
        if (fields == 6) out[count++] = ScanLine{lineStart, at, fourth + 1, fifth, batch.lines + lines, false};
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
      exact = false;
      if (count == kScanBatchLines) break;
      open = FromOffset(lineStart, block);
    }
    if (batch.ended || count == kScanBatchLines) break;
    if ((rare & open) != 0) exact = true;
    AddSeparators(m.separators & open, block, separators, fourth, fifth, sixth);
  }
  batch.pos = batch.ended ? size : lineStart;
  batch.count = count;
  batch.lines += lines;
}

/// The hot loop for the batch's mode.
template <BlockMasks (*Classify)(const char*)>
[[gnu::always_inline]] inline void ScanFor(ScanBatch& batch) {
  if (batch.mode.plainText) {
    ScanWith<Classify, true>(batch);
  } else {
    ScanWith<Classify, false>(batch);
  }
}

}  // namespace
}  // namespace conversion
