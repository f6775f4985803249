#pragma once
// The window's question about some numbers: what the registry and the bindings say of each
// now, and what the result file the installation loaded says.

#include <string>
#include <string_view>
#include <vector>

#include "conversion/lookup/lookup.h"
#include "conversion/lookup/phone_number.h"
#include "platform/platform.h"

namespace conversion {

/// What the registry with the bindings, and the result file, say of each number written.
struct LookupAnswers {
  /// How the result file was read.
  enum class Result {
    Absent,  ///< no ordinary file of its name: nothing to say of it
    Read,
    Failed,  ///< it could not be read as a result file: `resultError` says why
  };
  std::vector<std::string_view> written;  ///< each number as written
  std::vector<PhoneNumber> numbers;       ///< each as it reads
  Lookup registry;                        ///< the mobile numbers in the registry, with the bindings' IDs
  Result resultFile = Result::Absent;
  Lookup result;            ///< Read: the mobile numbers in the result file
  std::string resultError;  ///< Failed: the message, UTF-8
};

/// The numbers written in `field`, separated by "," or ";", each without the blanks and
/// tabs around it; a piece of nothing else is left out. The views point into `field`.
std::vector<std::string_view> SplitNumbers(std::string_view field);

/// Reads each number of `field` (UTF-8, SplitNumbers) and looks the mobile ones up, in the
/// registry `registryName` read in the shape its header shows and bound by `bindingLines`
/// (Windows-1251) as the window's conversion reads and binds it, and in the result file
/// `resultName` where an ordinary file has that name. Writes nothing. Raises tools::Error
/// with the conversion's message when the registry cannot be read; a result file that
/// cannot be read is told in the answers. `field` must outlive the answers.
LookupAnswers AnswerNumbers(std::string_view field, const std::string& registryName, const std::string& resultName,
                            const std::vector<std::string>& bindingLines, platform::FileSystem& fs);

}  // namespace conversion
