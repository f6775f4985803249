#pragma once
// A result file's line and the numbers it routes: code x 10^7 + From up to code x 10^7 + To
// of its provider ID.

#include <array>
#include <cstddef>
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

/// The range of a tab-free record's first three fields, code, From and To: each digits,
/// with the characters of code 0 to 32 around them allowed (the record rules keep them);
/// none when a field is missing or not digits, has too many for its place (nine for the
/// code, seven for From and To: more would reach into the next code), or From is greater
/// than To. The fields are ASCII, so the
/// bytes of a record in any of the registry's encodings will do.
std::optional<NumberRange> RangeOfRecord(std::string_view record);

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

/// Where a line's ";" are, as a scan of its bytes finds them.
struct LineMarks {
  std::size_t separators = 0;  ///< how many
  std::size_t cuts[3] = {};    ///< the first three
  std::size_t last = 0;        ///< the last

  /// Adds the ";" of a block of 64 bytes at `start`: bit i of `bits` for the byte at start + i.
  void Add(std::size_t start, std::uint64_t bits) {
    if (bits == 0) return;
    last = start + 63 - static_cast<std::size_t>(__builtin_clzll(bits));
    for (; bits != 0; bits &= bits - 1) {
      if (separators < 3) cuts[separators] = start + static_cast<std::size_t>(__builtin_ctzll(bits));
      ++separators;
    }
  }
};

/// The tab-free line of `text` from `begin` to `end` (before its CR LF), its ";" as `marks`
/// tells, read as ReadResultLine reads it. Bytes of `text` around the line may be read.
std::optional<ResultLine> ReadMarkedLine(std::string_view text, std::size_t begin, std::size_t end,
                                         const LineMarks& marks);

/// A range within one code as people read it: "code from-to", From and To zero-padded to
/// seven digits ("912 0000000-0999999").
std::string FormatRange(NumberRange range);

}  // namespace conversion
