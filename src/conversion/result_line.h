#pragma once
// A result file's line and the numbers it routes: code x 10^7 + From up to code x 10^7 + To
// of its provider ID.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

/// The numbers from `first` to `last`, both included, each code x 10^7 + the number within
/// its code.
struct NumberRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;

  std::uint64_t Count() const { return last - first + 1; }
  friend bool operator==(const NumberRange&, const NumberRange&) = default;
};

/// The numbers within one code.
inline constexpr std::uint64_t kCodeSpan = 10'000'000;

/// The range of a record's code, From and To fields: each digits, with the characters of
/// code 0 to 32 around them allowed (the record rules keep them); none when a field is not
/// digits, has too many for its place (nine for the code, ten for From and To), or From is
/// greater than To.
std::optional<NumberRange> RangeOfFields(std::string_view code, std::string_view from, std::string_view to);

/// The six fields of a tab-free record of six fields, cut at each ";" (a ";" at its end adds
/// no field).
std::array<std::string_view, 6> SixFields(std::string_view record);

/// A line of a result file: a tab-free record of six fields, ";" and a provider ID.
struct ResultLine {
  std::string_view record;      ///< the six fields
  std::string_view providerId;  ///< the text behind the line's last ";"
  /// The numbers it routes; none when its code, From or To are not digits or From > To.
  std::optional<NumberRange> range;
};

/// The line read as a result's line (without its CR LF), or none when it is not one: it
/// has no tab and six fields before its last ";" by the record rules.
std::optional<ResultLine> ReadResultLine(std::string_view line);

/// A line known to be a result's line, as ReadResultLine reads it, with less work: the
/// lines the conversion writes.
ResultLine ReadWrittenLine(std::string_view line);

/// A range within one code as people read it: "code from-to", From and To zero-padded to
/// seven digits ("912 0000000-0999999").
std::string FormatRange(NumberRange range);

}  // namespace conversion
