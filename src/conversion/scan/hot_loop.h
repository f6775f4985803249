#pragma once
// The hot loop of the registry scan, written once over a block classifier (classify.h) and
// compiled once per instruction set (portable.cpp, sse2.cpp, avx2.cpp, avx512.cpp).
//
// Each of those files is built with its own instruction-set flags, so this header and those it
// includes use no library code and their functions have internal linkage: no copy compiled for
// a wider unit can be picked by the linker for code that runs on a narrower processor.

#include <cstddef>
#include <cstdint>

#include "conversion/line_break.h"
#include "conversion/record_shape.h"
#include "conversion/scan/batch.h"
#include "conversion/scan/classify.h"
#include "simd/last_block.h"

namespace conversion {
namespace {  // one private copy per instruction-set unit, see above

// The separator walk below is unrolled for the record's shape: the name between the fourth
// and the fifth ";", the sixth ending the fields a line is cut to.
static_assert(kRecordFields == 6 && kNameField == 4, "the scan's separator walk follows the record's shape");

/// The bits of a block's mask for the bytes at or after `from`.
[[gnu::always_inline]] inline std::uint64_t FromOffset(std::size_t from, std::size_t block) {
  if (from <= block) return ~std::uint64_t{0};
  return from - block >= 64 ? 0 : ~std::uint64_t{0} << (from - block);
}

/// Whether a record whose fifth field begins at `field` is wanted (see ScanMode::nameStarts).
/// In plain text a lead has its character's second byte behind it in the line.
template <bool kPlainText>
[[gnu::always_inline]] inline bool Wanted(const bool* nameStarts, const char* field) {
  if (nameStarts == nullptr) return true;
  auto first = static_cast<unsigned char>(field[0]);
  if (kPlainText && first >= 0x80) first = simd::PlainCharacter(first, static_cast<unsigned char>(field[1]));
  return nameStarts[first];
}

/// Adds a line's separators among one block's bytes (`semis`, the block at `block`) to the
/// count of its earlier blocks, noting where the fourth, the fifth and, with kSixth, the
/// sixth stand.
template <bool kSixth>
[[gnu::always_inline]] inline void AddSeparators(std::uint64_t semis, std::size_t block, std::size_t& separators,
                                                 std::size_t& fourth, std::size_t& fifth, std::size_t& sixth) {
  // Without branches: how many separators a line has in a block varies, and branches on it
  // were mispredicted. The lowest bit left in `s` stands for the next one to note.
  const auto at = [block](std::uint64_t s) {  // the bit of 63 keeps the count defined for 0
    return block + static_cast<std::size_t>(__builtin_ctzll(s | std::uint64_t{1} << 63));
  };
  std::uint64_t s = semis;
  s = separators < 3 ? s & (s - 1) : s;  // up to the fourth
  s = separators < 2 ? s & (s - 1) : s;
  s = separators < 1 ? s & (s - 1) : s;
  fourth = separators <= 3 && s != 0 ? at(s) : fourth;
  s = separators <= 3 ? s & (s - 1) : s;
  fifth = separators <= 4 && s != 0 ? at(s) : fifth;
  s = separators <= 4 ? s & (s - 1) : s;
  if constexpr (kSixth) sixth = separators <= 5 && s != 0 ? at(s) : sixth;
  separators += static_cast<std::size_t>(__builtin_popcountll(semis));
}

/// A line's separators and rare bytes, read from the masks of its blocks.
struct LineFields {
  bool exact = false;
  std::size_t separators = 0;  // up to the ones needed
  std::size_t fourth = 0;
  std::size_t fifth = 0;
  std::size_t sixth = 0;
  std::size_t last = kUnknownField;  // the last separator, when looked for
};

/// What a scan of a batch works with, held apart from the batch while it runs: the text, the
/// lines handed back and the lines counted.
struct ScanHand {
  explicit ScanHand(const ScanBatch& batch)
      : text(batch.text),
        size(batch.size),
        nameStarts(batch.mode.nameStarts),
        keepUnnamed(batch.mode.keepUnnamed),
        innField(batch.mode.innField),
        out(batch.out),
        count(batch.count),
        numbered(batch.lines) {}

  /// Counts the line from `begin` to its break at `at`, and hands it back when it is to be
  /// read exactly or is a record of six fields that is wanted, or kept unnamed: `f` holds
  /// its separators, how many, the fourth, the fifth, (with kFirstSix) the sixth, and the
  /// last where known.
  template <bool kPlainText, bool kFirstSix>
  [[gnu::always_inline]] void Take(std::size_t begin, std::size_t at, const LineFields& f) {
    ++lines;
    if (f.exact) {
      out[count++] = ScanLine{begin, at, at, 0, 0, numbered + lines, true, true, kUnknownField, kUnknownField};
      return;
    }
    std::size_t end = at;
    if (kFirstSix && f.separators >= kRecordFields) {  // six fields, the sixth empty if it ends in ";"
      if (f.fifth + 1 == f.sixth) return;
      end = f.sixth;
    } else if (at == begin || f.separators + 1 - (text[at - 1] == ';') != kRecordFields) {
      return;
    }
    const bool named = Wanted<kPlainText>(nameStarts, text + f.fourth + 1);
    if (!named && !keepUnnamed) return;
    // The taxpayer number's field is the line's last when the line has as many separators.
    const bool inn = f.last != kUnknownField && f.separators == innField;
    out[count++] = ScanLine{begin,
                            end,
                            at,
                            f.fourth + 1,
                            f.fifth,
                            numbered + lines,
                            false,
                            named,
                            inn ? f.last + 1 : kUnknownField,
                            inn ? at : kUnknownField};
  }

  /// Where the next line begins behind the break at `at` (see NextLineStart); a CR that ends
  /// the piece is noted in the batch.
  [[gnu::always_inline]] std::size_t After(std::size_t at, ScanBatch& batch) const {
    return NextLineStart(text, size, at, batch.afterCr);
  }

  /// Writes back what the scan did, the next line beginning at `pos`.
  void Done(ScanBatch& batch, std::size_t pos) const {
    batch.pos = batch.ended ? size : pos;
    batch.count = count;
    batch.lines += lines;
  }

  const char* const text;
  const std::size_t size;
  const bool* const nameStarts;
  const bool keepUnnamed;
  const std::size_t innField;
  ScanLine* const out;
  std::size_t count;
  const std::size_t numbered;  // lines counted before this scan
  std::size_t lines = 0;       // lines counted by it
};

/// Classifies the block of the piece at `at`: a whole block as it is; the last, partial one as
/// the piece's final 64 bytes; the first of a short piece, or of the piece with plain text
/// (the vector units read the byte before), byte by byte: it begins at a line's start.
template <class Unit, bool kPlainText>
[[gnu::always_inline]] inline BlockMasks ClassifyAt(const char* text, std::size_t size, std::size_t at) {
  const std::size_t left = size - at;
  if (left >= 64 && (!kPlainText || at > 0)) return Unit::template Classify<kPlainText>(text + at);
  if (left < 64 && size >= 64 + kPlainText) {
    return simd::ClassifyLast<64>(text, size, at, [](const char* p) { return Unit::template Classify<kPlainText>(p); });
  }
  return ClassifyBytes<kPlainText>(text + at, left < 64 ? left : 64);
}

/// Scans `batch` from `batch.pos` with `Unit::Classify<kPlainText>(const char* p)`, which
/// classifies the 64 bytes at p, with kPlainText their plain text too, judged with the byte
/// before p. See ScanBatch for what it finds and where it stops; with kOneLine it stops after
/// the first line it completes. The loop walks the line breaks of each block; a line's
/// separators are counted from the block's mask at once.
template <class Unit, bool kPlainText, bool kFirstSix, bool kOneLine>
[[gnu::always_inline]] inline void ScanBlocks(ScanBatch& batch) {
  ScanHand hand(batch);
  const char* const text = hand.text;
  const std::size_t size = hand.size;
  std::size_t lineStart = batch.pos;
  std::size_t separators = 0;  // in the line's earlier blocks
  std::size_t fourth = 0;
  std::size_t fifth = 0;
  std::size_t sixth = 0;
  bool exact = false;
  for (std::size_t block = lineStart; block < size; block += 64) {
    const BlockMasks m = ClassifyAt<Unit, kPlainText>(text, size, block);
    std::uint64_t open = FromOffset(lineStart, block);  // the block's bytes of the open line
    std::uint64_t breaks = m.breaks;
    while (breaks != 0) {
      const std::uint64_t bit = breaks & (0 - breaks);
      breaks &= breaks - 1;
      const std::size_t at = block + static_cast<std::size_t>(__builtin_ctzll(bit));
      if (at < lineStart) continue;  // the LF of a CR LF already passed over
      const std::uint64_t line = open & (bit - 1);
      if ((m.rare & (line | bit)) != 0) exact = true;  // the break shows a lead last in the line
      AddSeparators<kFirstSix>(m.separators & line, block, separators, fourth, fifth, sixth);
      const char c = text[at];
      if (c == '\0' && at == lineStart) {  // no line begins at a NUL
        batch.ended = true;
        break;
      }
      hand.Take<kPlainText, kFirstSix>(lineStart, at, LineFields{exact, separators, fourth, fifth, sixth});
      if (c == '\0') {
        batch.ended = true;
        break;
      }
      const std::size_t next = hand.After(at, batch);
      if (next == at + 2) breaks &= ~(bit << 1);  // the LF, unless it opens the next block
      open = ~std::uint64_t{0} << (at - block) << 1 << (next - at - 1);
      lineStart = next;
      separators = 0;
      exact = false;
      if (kOneLine || hand.count == kScanBatchLines) break;
    }
    if (batch.ended || hand.count == kScanBatchLines || (kOneLine && hand.lines > 0)) break;
    if ((m.rare & open) != 0) exact = true;
    AddSeparators<kFirstSix>(m.separators & open, block, separators, fourth, fifth, sixth);
  }
  hand.Done(batch, lineStart);
}

/// Bit masks of up to 128 bytes: a line's in two blocks (GCC's and Clang's 128-bit integer on
/// 64-bit targets).
__extension__ typedef unsigned __int128 LineMask;

[[gnu::always_inline]] inline std::size_t LowestBit(std::uint64_t mask) {
  return static_cast<std::size_t>(__builtin_ctzll(mask));
}

[[gnu::always_inline]] inline std::size_t LowestBit(LineMask mask) {
  const auto low = static_cast<std::uint64_t>(mask);
  return low != 0 ? LowestBit(low) : 64 + LowestBit(static_cast<std::uint64_t>(mask >> 64));
}

[[gnu::always_inline]] inline std::size_t HighestBit(std::uint64_t mask) {
  return 63 - static_cast<std::size_t>(__builtin_clzll(mask));
}

[[gnu::always_inline]] inline std::size_t HighestBit(LineMask mask) {
  const auto high = static_cast<std::uint64_t>(mask >> 64);
  return high != 0 ? 64 + HighestBit(high) : HighestBit(static_cast<std::uint64_t>(mask));
}

[[gnu::always_inline]] inline std::size_t BitCount(std::uint64_t mask) {
  return static_cast<std::size_t>(__builtin_popcountll(mask));
}

[[gnu::always_inline]] inline std::size_t BitCount(LineMask mask) {
  return BitCount(static_cast<std::uint64_t>(mask)) + BitCount(static_cast<std::uint64_t>(mask >> 64));
}

/// The position of the `kN`th (from 0) of the set bits of a line's `mask`, or a position past
/// the line when it has no more bits (the mask's top bit is never one of the line's).
template <int kN, class Mask>
[[gnu::always_inline]] inline std::size_t NthBit(Mask mask) {
  for (int k = 0; k < kN; ++k) mask &= mask - 1;
  return LowestBit(mask | Mask{1} << (8 * sizeof(Mask) - 1));
}

/// The line from `from` to its break at `to` (the break included; `from` and `to` relative
/// to the first block's start), in one block (Mask a 64-bit mask) or two (LineMask).
template <class Mask>
[[gnu::always_inline]] inline LineFields FieldsInMasks(Mask separators, Mask rare, std::size_t from, std::size_t to,
                                                       std::size_t start) {
  const Mask bytes = (~Mask{0} << from) & ((Mask{2} << to) - 1);
  const Mask semis = separators & bytes;
  return {(rare & bytes) != 0,      BitCount(semis),          start + NthBit<3>(semis),
          start + NthBit<4>(semis), start + NthBit<5>(semis), semis != 0 ? start + HighestBit(semis) : kUnknownField};
}

/// Blocks of a line kept classified while it is read: a line within them is read from the
/// masks of its blocks, each block classified once.
inline constexpr std::size_t kRingBlocks = 8;

/// FieldsInMasks for a line in three or more of the kept blocks, from `first` to `last`
/// (block k at base + 64 k), noting where its separators stand up to kNeeded.
template <std::size_t kNeeded>
[[gnu::always_inline]] inline LineFields FieldsInBlocks(const BlockMasks* ring, std::size_t base, std::size_t first,
                                                        std::size_t last, std::size_t lineStart, std::size_t at) {
  LineFields f;
  std::size_t found[kNeeded] = {};
  std::size_t seen = 0;  // separators in the line's blocks so far
  for (std::size_t k = first; k <= last; ++k) {
    const BlockMasks& w = ring[k % kRingBlocks];
    const std::size_t start = base + 64 * k;
    std::uint64_t bytes = FromOffset(lineStart, start);
    if (k == last) bytes &= (std::uint64_t{2} << (at - start)) - 1;
    f.exact |= (w.rare & bytes) != 0;
    const std::uint64_t semis = w.separators & bytes;
    if (semis == 0) continue;
    f.last = start + HighestBit(semis);
    for (std::uint64_t s = semis, n = seen; s != 0 && n < kNeeded; s &= s - 1) found[n++] = start + LowestBit(s);
    seen += BitCount(semis);
  }
  f.separators = seen;
  f.fourth = found[kNameField - 1];
  f.fifth = found[kNameField];
  f.sixth = found[kRecordFields - 1];
  return f;
}

/// Scans `batch` as ScanBlocks does, a block at a time, each block classified once and its
/// masks kept for the lines that end within kRingBlocks blocks of their start. Returns true
/// when it stops at the start of a longer line (batch.pos), for ScanBlocks to read.
template <class Unit, bool kPlainText, bool kFirstSix>
[[gnu::always_inline]] inline bool ScanRing(ScanBatch& batch) {
  ScanHand hand(batch);
  const char* const text = hand.text;
  const std::size_t size = hand.size;
  const std::size_t base = batch.pos;  // block k begins at base + 64 k
  // The separators a line's fields need: up to the sixth, or one more to tell a sixth
  // field from a seventh.
  constexpr std::size_t kNeeded = kFirstSix ? kRecordFields : kRecordFields + 1;
  BlockMasks ring[kRingBlocks];
  std::size_t lineStart = base;
  std::size_t lineBlock = 0;  // the block of the line's start
  bool longLine = false;
  for (std::size_t block = 0; base + 64 * block < size; ++block) {
    if (block - lineBlock >= kRingBlocks) {
      longLine = true;
      break;
    }
    const std::size_t blockStart = base + 64 * block;
    const BlockMasks m = ClassifyAt<Unit, kPlainText>(text, size, blockStart);
    ring[block % kRingBlocks] = m;
    bool stop = false;
    for (std::uint64_t breaks = m.breaks; breaks != 0; breaks &= breaks - 1) {
      const std::size_t at = blockStart + static_cast<std::size_t>(__builtin_ctzll(breaks));
      if (at < lineStart) continue;  // the LF of a CR LF
      const char c = text[at];
      if (c == '\0' && at == lineStart) {  // no line begins at a NUL
        batch.ended = true;
        stop = true;
        break;
      }
      // The line's separators and rare bytes, the break included, from the masks of its
      // one or two blocks at once, of more in turn.
      LineFields f;
      const std::size_t firstStart = base + 64 * lineBlock;
      const BlockMasks& firstMasks = ring[lineBlock % kRingBlocks];
      if (block == lineBlock) {
        f = FieldsInMasks(firstMasks.separators, firstMasks.rare, lineStart - firstStart, at - firstStart, firstStart);
      } else if (block == lineBlock + 1) {
        f = FieldsInMasks(LineMask{m.separators} << 64 | firstMasks.separators,
                          LineMask{m.rare} << 64 | firstMasks.rare, lineStart - firstStart, at - firstStart,
                          firstStart);
      } else {
        f = FieldsInBlocks<kNeeded>(ring, base, lineBlock, block, lineStart, at);
      }
      hand.Take<kPlainText, kFirstSix>(lineStart, at, f);
      if (c == '\0') {
        batch.ended = true;
        stop = true;
        break;
      }
      lineStart = hand.After(at, batch);
      lineBlock = (lineStart - base) / 64;
      if (hand.count == kScanBatchLines) {
        stop = true;
        break;
      }
    }
    if (stop) break;
  }
  hand.Done(batch, lineStart);
  return longLine;
}

/// Scans `batch` as ScanBlocks does, as long as each next line ends within the 128 bytes
/// from its start and those lie in the piece: the lines of a registry are read from the one
/// or two classifications of the bytes at their start. Stops before a longer line.
template <class Unit, bool kPlainText, bool kFirstSix>
[[gnu::always_inline]] inline void ScanShortLines(ScanBatch& batch) {
  ScanHand hand(batch);
  const char* const text = hand.text;
  const std::size_t size = hand.size;
  std::size_t pos = batch.pos;
  // Takes the line from pos that ends at `at`, its bytes' separators and rare bytes given by
  // the masks (bit i for the byte at pos + i, `bit` the break's).
  const auto take = [&]<class Mask>(std::size_t at, Mask bit, Mask separators, Mask rare)
      __attribute__((always_inline)) {
    const Mask semis = separators & (bit - 1);
    hand.Take<kPlainText, kFirstSix>(
        pos, at,
        LineFields{(rare & ((bit - 1) | bit)) != 0, BitCount(semis), pos + NthBit<3>(semis), pos + NthBit<4>(semis),
                   kFirstSix ? pos + NthBit<5>(semis) : 0});
  };
  // The vector units read a byte before the 64 for plain text: not before the piece.
  while (pos + 64 <= size && (!kPlainText || pos > 0)) {
    const BlockMasks m = Unit::template Classify<kPlainText>(text + pos);
    std::size_t at;
    if (m.breaks != 0) {
      const std::uint64_t bit = m.breaks & (0 - m.breaks);
      at = pos + LowestBit(bit);
      if (text[at] == '\0' && at == pos) {  // no line begins at a NUL
        batch.ended = true;
        break;
      }
      take(at, bit, m.separators, m.rare);
    } else {
      if (pos + 128 > size) break;
      const BlockMasks next = Unit::template Classify<kPlainText>(text + pos + 64);
      if (next.breaks == 0) break;
      const std::uint64_t high = next.breaks & (0 - next.breaks);
      at = pos + 64 + LowestBit(high);
      take(at, LineMask{high} << 64, LineMask{next.separators} << 64 | m.separators,
           LineMask{next.rare} << 64 | m.rare);
    }
    const char c = text[at];
    if (c == '\0') {
      batch.ended = true;
      break;
    }
    pos = hand.After(at, batch);
    if (hand.count == kScanBatchLines) break;
  }
  hand.Done(batch, pos);
}

/// Scans `batch` (see ScanBatch). Without the plain-text test a block is classified cheaply,
/// and the short lines are read one by one from the one or two classifications at their
/// start; with it a classification costs more than reading masks again, and the lines are
/// read from blocks each classified once (ScanRing). Each line too long for these ways, and
/// the lines in the piece's last 128 bytes without the test, are read by ScanBlocks.
template <class Unit, bool kPlainText, bool kFirstSix>
[[gnu::always_inline]] inline void ScanWith(ScanBatch& batch) {
  for (;;) {
    if constexpr (kPlainText) {
      if (!ScanRing<Unit, kPlainText, kFirstSix>(batch)) return;
    } else {
      ScanShortLines<Unit, kPlainText, kFirstSix>(batch);
      if (batch.ended || batch.count == kScanBatchLines) return;
      if (batch.pos + 128 > batch.size) {
        ScanBlocks<Unit, kPlainText, kFirstSix, false>(batch);
        return;
      }
    }
    const std::size_t lines = batch.lines;
    ScanBlocks<Unit, kPlainText, kFirstSix, true>(batch);
    if (batch.lines == lines || batch.ended || batch.count == kScanBatchLines) return;
  }
}

/// The hot loop for the batch's mode.
template <class Unit>
[[gnu::always_inline]] inline void ScanFor(ScanBatch& batch) {
  if (batch.mode.plainText) {
    batch.mode.firstSixFields ? ScanWith<Unit, true, true>(batch) : ScanWith<Unit, true, false>(batch);
  } else {
    batch.mode.firstSixFields ? ScanWith<Unit, false, true>(batch) : ScanWith<Unit, false, false>(batch);
  }
}

}  // namespace
}  // namespace conversion
