#pragma once
// The lookup's words, English and Russian, UTF-8: why a number has the provider ID it has or
// none, as defconv --lookup says it in its last column and the window's answer says it in a
// paragraph per number (in Russian).

#include <string>

#include "conversion/lookup/lookup.h"
#include "conversion/lookup/lookup_answers.h"
#include "conversion/lookup/phone_number.h"
#include "text/language.h"

namespace conversion {

/// Why the range gives its numbers their provider ID or none: the binding line that keeps
/// it, why none does, or the result file's line.
std::string WhyFound(const FoundRange& range, text::Language language);

/// Why a number that reads as no mobile number, or not at all, has no range.
std::string WhyRefused(const PhoneNumber& number, text::Language language);

/// A number that no range of the file holds.
std::string NotInFile(text::Language language);

/// The window's answer in Russian, a paragraph per number with a blank line between, each
/// line ended by "\n": the number as +7 and ten digits (one that cannot be read as
/// written); the registry's range that holds it, with its operator, ИНН and region; the
/// provider ID the bindings give it and why; the result file's ID and line, where a result
/// file was read, and a line where that ID is not what the bindings give. A number that is
/// no mobile number, or cannot be read, gets the reason instead.
std::string DescribeAnswers(const LookupAnswers& answers);

}  // namespace conversion
