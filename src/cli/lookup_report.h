#pragma once
// What defconv --lookup prints: a line per number, its columns separated by tabs: the number
// as given, as +7 and ten digits, the provider ID, the range "code from-to", the operator,
// its ИНН, the region, and why the number has that provider ID or none (the words of
// conversion/messages/lookup_text.h, which the window says too).

#include <string>
#include <string_view>

#include "cli/language.h"
#include "conversion/lookup/lookup.h"
#include "conversion/lookup/phone_number.h"

namespace cli {

/// The line for standard error on a result file's line passed over (Lookup::skippedLines),
/// from 1, and its line break. UTF-8.
std::string SkippedLine(std::size_t line, Language language);

/// The columns from the provider ID on of a number in `range`, and the line break. UTF-8.
std::string FoundColumns(const conversion::FoundRange& range, Language language);

/// The same for a number in no range of the file.
std::string NotFoundColumns(Language language);

/// The same for a number that is refused or not a mobile number: empty columns and why.
std::string RefusedColumns(const conversion::PhoneNumber& number, Language language);

/// Appends a number's line: the number as given (a tab or line break in it shown as a blank,
/// so that the columns and lines stay apart), its +7 form when it reads as a national number, then `columns`.
void AppendNumberLine(std::string& out, std::string_view given, const conversion::PhoneNumber& number,
                      std::string_view columns);

}  // namespace cli
