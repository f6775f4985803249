#include "conversion/result/result_line.h"

#include <cstring>

#include "conversion/record/record_shape.h"
#include "conversion/record/trim.h"
#include "simd/byte_search.h"

namespace conversion {
namespace {

// The most digits of a code, and of a From or To: a number within its code has seven.
constexpr std::size_t kCodeDigits = 9;
constexpr std::size_t kNumberDigits = 7;

// A field's value where it is no number.
constexpr std::uint64_t kNotDigits = ~std::uint64_t{0};

// The value of the n digits (1 to 8) at p, of which eight bytes can be read, all eight
// looked at at once; kNotDigits when one of them is no digit.
[[gnu::always_inline]] inline std::uint64_t EightDigits(const char* p, std::size_t n) {
  constexpr std::uint64_t kZeros = 0x3030303030303030u;
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u;
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  // The first digit to byte 8 - n (the lowest byte the most significant), the bytes below
  // it leading zeros.
  if (n < 8) w = (w << (8 * (8 - n))) | (kZeros >> (8 * n));
  if ((w & kHigh) != kZeros || ((w + 0x0606060606060606u) & kHigh) != kZeros) return kNotDigits;
  w -= kZeros;
  w = w * 10 + (w >> 8);  // two digits' value in the low byte of each 16 bits
  return (((w & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
          (((w >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
         32;
}

// The digits of a field, as a number; kNotDigits when it holds anything else, none or more
// than `most` digits. The characters of code 0 to 32 around them are allowed.
std::uint64_t DigitsOf(std::string_view field, std::size_t most) {
  const std::string_view digits = TrimControls(field);
  if (digits.empty() || digits.size() > most) return kNotDigits;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const auto digit = static_cast<unsigned char>(c - '0');
    if (digit > 9) return kNotDigits;
    value = value * 10 + digit;
  }
  return value;
}

// The field of `text` from `begin` to `end` as DigitsOf reads it, eight digits at once where
// eight bytes can be read.
[[gnu::always_inline]] inline std::uint64_t DigitsIn(std::string_view text, std::size_t begin, std::size_t end,
                                                     std::size_t most) {
  const std::size_t n = end - begin;
  if (n - 1 < 8 && text.size() - begin >= 8) {
    const std::uint64_t value = EightDigits(text.data() + begin, n);
    if (value != kNotDigits) return n <= most ? value : kNotDigits;
  }
  return DigitsOf(std::string_view(text.data() + begin, n), most);
}

// The range of the fields of `text` that begin at `code`, `from` and `to` and end before a
// ";" (the last at `end`).
[[gnu::always_inline]] inline std::optional<NumberRange> RangeIn(std::string_view text, std::size_t code,
                                                                 std::size_t from, std::size_t to, std::size_t end) {
  const std::uint64_t c = DigitsIn(text, code, from - 1, kCodeDigits);
  const std::uint64_t f = DigitsIn(text, from, to - 1, kNumberDigits);
  const std::uint64_t t = DigitsIn(text, to, end, kNumberDigits);
  if (c == kNotDigits || f == kNotDigits || t == kNotDigits || f > t) return std::nullopt;
  return NumberRange{c * kCodeSpan + f, c * kCodeSpan + t};
}

}  // namespace

std::array<std::string_view, 6> SixFields(std::string_view record) {
  std::array<std::string_view, 6> fields;
  for (std::string_view& field : fields) {
    const std::size_t end = record.find(';');
    field = record.substr(0, end);
    record.remove_prefix(end == std::string_view::npos ? record.size() : end + 1);
  }
  return fields;
}

std::optional<NumberRange> RangeOfRecord(std::string_view record) {
  const std::size_t code = simd::FindAny<';'>(record, 0);
  if (code == record.size()) return std::nullopt;
  const std::size_t from = simd::FindAny<';'>(record, code + 1);
  if (from == record.size()) return std::nullopt;
  return RangeIn(record, 0, code + 1, from + 1, simd::FindAny<';'>(record, from + 1));
}

std::optional<ResultLine> ReadResultLine(std::string_view line) {
  LineMarks marks;
  bool tab = false;
  simd::ForEachWideBlock<';', '\t'>(line, 0, [&](std::size_t start, std::uint64_t separators, std::uint64_t low) {
    marks.Add(start, separators);
    for (; low != 0 && !tab; low &= low - 1) tab = line[start + static_cast<std::size_t>(__builtin_ctzll(low))] == '\t';
    return !tab;
  });
  if (tab) return std::nullopt;
  return ReadMarkedLine(line, 0, line.size(), marks);
}

std::optional<ResultLine> ReadMarkedLine(std::string_view text, std::size_t begin, std::size_t end,
                                         const LineMarks& marks) {
  // The record before the last ";" has six fields by the record rules: a ";" at its very
  // end opens none.
  const std::size_t last = marks.last;
  const std::size_t fields = marks.separators - (last > begin && text[last - 1] == ';' ? 1 : 0);
  if (fields != kRecordFields) return std::nullopt;
  return ResultLine{std::string_view(text.data() + begin, last - begin),
                    std::string_view(text.data() + last + 1, end - last - 1),
                    RangeIn(text, begin, marks.cuts[0] + 1, marks.cuts[1] + 1, marks.cuts[2])};
}

std::string FormatRange(NumberRange range) {
  const auto padded = [](std::uint64_t n) {
    std::string digits = std::to_string(n % kCodeSpan);
    return std::string(7 - digits.size(), '0') + digits;
  };
  return std::to_string(range.first / kCodeSpan) + " " + padded(range.first) + "-" + padded(range.last);
}

}  // namespace conversion
