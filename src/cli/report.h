#pragma once
// What defconv prints after a successful run.

#include <string>

#include "cli/language.h"
#include "conversion/run.h"

namespace cli {

/// The success line and a summary in the given language: lines read, records kept, the
/// registry's shape and the encoding the current format found, for each binding its name,
/// provider ID and records kept, and then, if any, what the result lacks of the bindings.
/// UTF-8.
std::string FormatSummary(const conversion::Summary& summary, Language language);

}  // namespace cli
