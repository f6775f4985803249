#pragma once
// What defconv prints after a successful run.

#include <string>

#include "cli/language.h"
#include "conversion/run.h"

namespace cli {

/// The success line (for a dry run, one saying nothing was deleted or written) and a summary
/// in the given language: lines read, records kept, the registry's shape and the encoding
/// the current format found, for each binding its name, provider ID and records kept, the
/// changes against the old result file with a line per provider ID, and then, if any, what
/// the result lacks of the bindings. UTF-8.
std::string FormatSummary(const conversion::Summary& summary, Language language, bool dryRun);

/// Every line added and removed, by provider ID: "+ " before each added line, in the new
/// result's order, then "- " before each removed one, in the old file's order. UTF-8.
std::string FormatChangedLines(const conversion::Changes& changes);

}  // namespace cli
