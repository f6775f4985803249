/*
 * Cuts a result line at its last ";" into record and provider ID, has ReadRecord check the record,
 * and turns its first three fields into a number range that FormatRange can print.
 */
#include "conversion/result_line.h"

#include "conversion/record.h"

namespace conversion {
namespace {

// The digits of a field without the characters of code 0 to 32 around them, as a number;
// none when it holds anything else, none or more than `most` digits.
std::optional<std::uint64_t> DigitsOf(std::string_view field, std::size_t most) {
  const std::string_view digits = TrimControls(field);
  // The limit also keeps value from overflowing, as callers allow ten digits at most.
  if (digits.empty() || digits.size() > most) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

}  // namespace

std::array<std::string_view, 6> SixFields(std::string_view record) {
  std::array<std::string_view, 6> fields;
  for (std::string_view& field : fields) {
    const std::size_t end = record.find(';');
    field = record.substr(0, end);
    // Once no ";" is left the record becomes empty, so missing fields come out as empty views.
    record.remove_prefix(end == std::string_view::npos ? record.size() : end + 1);
  }
  return fields;
}

std::optional<NumberRange> RangeOfFields(std::string_view code, std::string_view from, std::string_view to) {
  const auto c = DigitsOf(code, 9);
  const auto f = DigitsOf(from, 10);
  const auto t = DigitsOf(to, 10);
  if (!c || !f || !t || *f > *t) return std::nullopt;
  // Code 912 with From 0 and To 999999 gives 9120000000 to 9120999999.
  return NumberRange{*c * kCodeSpan + *f, *c * kCodeSpan + *t};
}

std::optional<ResultLine> ReadResultLine(std::string_view line) {
  const std::size_t last = line.rfind(';');
  if (last == std::string_view::npos || line.find('\t') != std::string_view::npos) return std::nullopt;
  const std::string_view record = line.substr(0, last);
  std::string scratch;
  if (!ReadRecord(record, scratch).operatorName) return std::nullopt;
  const auto fields = SixFields(record);
  // Bad numbers leave only the range empty; the line is still accepted. The views point into
  // `line`, which must outlive them.
  return ResultLine{record, line.substr(last + 1), RangeOfFields(fields[0], fields[1], fields[2])};
}

std::string FormatRange(NumberRange range) {
  const auto padded = [](std::uint64_t n) {
    std::string digits = std::to_string(n % kCodeSpan);
    // The remainder has at most seven digits, so the padding length cannot go below zero: 42
    // becomes 0000042.
    return std::string(7 - digits.size(), '0') + digits;
  };
  // The code is taken from `first` alone, so both ends must share it.
  return std::to_string(range.first / kCodeSpan) + " " + padded(range.first) + "-" + padded(range.last);
}

}  // namespace conversion
