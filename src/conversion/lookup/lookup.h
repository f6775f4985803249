#pragma once
// Which range of a registry or of a result file holds each of many numbers, and which
// provider ID, if any, the file gives it and why.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "conversion/registry/registry.h"
#include "conversion/result/result_line.h"
#include "platform/platform.h"

namespace conversion {

/// A range of the file that holds numbers looked up. Texts are Windows-1251.
struct FoundRange {
  enum class Why {
    Bound,          ///< `bindingLine` keeps it
    Unbound,        ///< no binding line names its operator or its taxpayer number
    OtherSpelling,  ///< its taxpayer number is bound under the name `boundName`, by `bindingLine`
    ResultLine,     ///< it is line `line` of a result file
  };
  NumberRange range;
  std::string operatorName;  ///< the fifth field, trimmed
  std::string inn;           ///< the record's taxpayer number; empty when it has none
  std::string region;        ///< the sixth field, trimmed
  std::string providerId;    ///< empty when the file gives it none
  Why why = Why::Unbound;
  std::string bindingLine;  ///< Bound, OtherSpelling: name "=" provider ID
  std::string boundName;    ///< OtherSpelling: as the file spells it
  std::size_t line = 0;     ///< ResultLine: from 1
};

/// What the file says of the numbers.
struct Lookup {
  bool resultFile = false;
  RegistryRead read = {};          ///< of a registry
  std::vector<FoundRange> ranges;  ///< in file order
  /// For each number looked up, 1 + the index in `ranges` of the first range of the file
  /// that holds it; 0 for none.
  std::vector<std::uint32_t> rangeOf;
  /// The lines of a result file, from 1, passed over: their code, From and To are no range
  /// (RangeOfRecord).
  std::vector<std::size_t> skippedLines;
};

/// A place in the numbers to look up that holds none (what was given could not be read).
inline constexpr std::uint64_t kNoNumber = ~std::uint64_t{0};

/// Looks the national numbers (ten digits) up in the file `fileName`, read once whatever
/// their count, holding the numbers in order and the ranges that hold any. A file whose
/// first line reads as a result file's (ResultLineReader: ended by CR LF, as
/// ReadResultLine reads it) is a result file: each range has its line's provider ID, and
/// every line must read so; a line whose range does not read is passed over and named
/// (Lookup::skippedLines). Any other is a registry, read as a
/// conversion reads it in `format`, its records bound by `bindingLines` (Windows-1251) as a
/// conversion binds them. Raises tools::Error with the conversion's message when the file
/// cannot be read as a registry, or a line of a result file is none.
Lookup LookUpNumbers(const std::vector<std::uint64_t>& numbers, const std::string& fileName,
                     const std::vector<std::string>& bindingLines, SourceFormat format, platform::FileSystem& fs);

/// Looks the numbers up in the registry `fileName` alone, as LookUpNumbers reads a file that
/// is no result file.
Lookup LookUpInRegistry(const std::vector<std::uint64_t>& numbers, const std::string& fileName,
                        const std::vector<std::string>& bindingLines, SourceFormat format, platform::FileSystem& fs);

/// Looks the numbers up in the result file `fileName` alone: each range has its line's
/// provider ID, and an empty file holds none. Raises tools::Error with the conversion's
/// message when the file cannot be read (FailRead), or a line of it, the first too, is no
/// result line.
Lookup LookUpInResult(const std::vector<std::uint64_t>& numbers, const std::string& fileName, platform::FileSystem& fs);

}  // namespace conversion
