#pragma once
// What defconv prints after a successful run.

#include <string>

#include "cli/language.h"
#include "conversion/run.h"

namespace cli {

/// The success line and a summary in the given language: lines read, records kept, the
/// encoding the current format found, and for each binding its name, provider ID and
/// records kept, marking a binding that kept nothing. UTF-8.
std::string FormatSummary(const conversion::Summary& summary, Language language);

}  // namespace cli
