#pragma once
// What defconv prints after a successful run.

#include <string>

#include "conversion/run.h"

namespace cli {

/// The success line and a summary: lines read, records kept, and for each binding its name,
/// provider ID and records kept, marking a binding that kept nothing. UTF-8.
std::string FormatSummary(const conversion::Summary& summary);

}  // namespace cli
