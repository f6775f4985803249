#pragma once
// The hot loop of the registry scan, written once over a block classifier (classify.h) and
// compiled once per instruction set (portable.cpp, sse2.cpp, avx2.cpp, avx512.cpp).
//
// Each of those files is built with its own instruction-set flags, so this header and those it
// includes use no library code and their functions have internal linkage: no copy compiled for
// a wider unit can be picked by the linker for code that runs on a narrower processor.

#include <cstddef>
#include <cstdint>

#include "conversion/record/record_shape.h"
#include "conversion/registry/scan/batch.h"
#include "conversion/registry/scan/classify.h"
#include "simd/last_block.h"
#include "text/line_break.h"

namespace conversion {
namespace {  // one private copy per instruction-set unit, see above

// The separator walk below is unrolled for the record's shape: the name between the fourth
// and the fifth ";", the sixth ending the fields a line is cut to.
static_assert(kRecordFields == 6 && kNameField == 4, "the scan's separator walk follows the record's shape");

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
  // Without branches, since how many separators a line has in a block varies. The lowest bit
  // left in `s` stands for the next one to note.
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
  std::size_t separators = 0;
  std::size_t fourth = 0;
  std::size_t fifth = 0;
  std::size_t sixth = 0;
  std::size_t last = kUnknownField;  // the last separator; kUnknownField: none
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
    return text::NextLineStart(text, size, at, batch.afterCr);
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

/// The last of a line's separators so far: the highest of `semis` (the block at `block`), or
/// `last` when it has none.
[[gnu::always_inline]] inline std::size_t LastSeparator(std::uint64_t semis, std::size_t block, std::size_t last) {
  return semis != 0 ? block + 63 - static_cast<std::size_t>(__builtin_clzll(semis)) : last;
}

/// Scans `batch` (see ScanBatch) from `batch.pos` with `Unit::Classify<kPlainText>(const char*
/// p)`, which classifies the 64 bytes at p, with kPlainText their plain text too, judged with
/// the byte before p. Each line is read from the classifications of the blocks from its own
/// start (ClassifyAt), its separators counted from each block's mask (AddSeparators). The
/// block that holds a line's end is classified again from the next line's start: that costs
/// less than walking each block's line breaks, whose count per block varies, with a branch
/// on each. A line that runs past the piece is left open at its start.
template <class Unit, bool kPlainText, bool kFirstSix>
[[gnu::always_inline]] inline void ScanLines(ScanBatch& batch) {
  ScanHand hand(batch);
  const char* const text = hand.text;
  const std::size_t size = hand.size;
  std::size_t pos = batch.pos;
  while (pos < size) {
    BlockMasks m = ClassifyAt<Unit, kPlainText>(text, size, pos);
    std::size_t block = pos;  // the block that holds the line's end
    LineFields f;
    while (m.breaks == 0) {  // a whole block of the line
      f.exact |= m.rare != 0;
      AddSeparators<kFirstSix>(m.separators, block, f.separators, f.fourth, f.fifth, f.sixth);
      f.last = LastSeparator(m.separators, block, f.last);
      block += 64;
      if (block >= size) {
        hand.Done(batch, pos);
        return;
      }
      m = ClassifyAt<Unit, kPlainText>(text, size, block);
    }
    const std::uint64_t bit = m.breaks & (0 - m.breaks);
    const std::size_t at = block + static_cast<std::size_t>(__builtin_ctzll(bit));
    if (text[at] == '\0' && at == pos) {  // no line begins at a NUL
      batch.ended = true;
      break;
    }
    const std::uint64_t semis = m.separators & (bit - 1);
    f.exact |= (m.rare & ((bit - 1) | bit)) != 0;  // the break shows a lead last in the line
    AddSeparators<kFirstSix>(semis, block, f.separators, f.fourth, f.fifth, f.sixth);
    f.last = LastSeparator(semis, block, f.last);
    hand.Take<kPlainText, kFirstSix>(pos, at, f);
    if (text[at] == '\0') {
      batch.ended = true;
      break;
    }
    pos = hand.After(at, batch);
    if (hand.count == kScanBatchLines) break;
  }
  hand.Done(batch, pos);
}

/// The hot loop for the batch's mode.
template <class Unit>
[[gnu::always_inline]] inline void ScanFor(ScanBatch& batch) {
  if (batch.mode.plainText) {
    batch.mode.firstSixFields ? ScanLines<Unit, true, true>(batch) : ScanLines<Unit, true, false>(batch);
  } else {
    batch.mode.firstSixFields ? ScanLines<Unit, false, true>(batch) : ScanLines<Unit, false, false>(batch);
  }
}

}  // namespace
}  // namespace conversion
