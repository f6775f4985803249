#pragma once
// What defconv prints after a successful run.

#include <string>
#include <vector>

#include "cli/language.h"
#include "conversion/result/backup.h"
#include "conversion/run.h"

namespace cli {

/// The success line (for a dry run, one saying nothing was deleted or written) and a summary
/// in the given language: lines read, records kept, the registry's shape and the encoding
/// the current format found, for each binding its name, provider ID and records kept, and
/// the changes against the old result file with a line per provider ID. UTF-8.
std::string FormatSummary(const conversion::Summary& summary, Language language, bool dryRun);

/// The findings of a run in the given language, for standard error: the notes on how the
/// registry was read (its shape forced, a re-saved copy) on lines of their own, then what the result lacks of the
/// bindings under its heading; empty when there are none. UTF-8.
std::string FormatFindings(const std::vector<conversion::Finding>& findings, Language language);

/// For --operators and --lookup, which keep no findings: a line saying that a registry of
/// today's shape was read in the legacy format; empty otherwise. UTF-8.
std::string FormatShapeNote(const conversion::RegistryRead& read, Language language);

/// What defconv prints on standard error where it keeps the old result for want of
/// --accept-loss: the window's question and a line saying the file is kept. UTF-8.
std::string FormatRefusal(const conversion::Changes& changes, const std::string& resultName, Language language);

/// What defconv --restore prints: that the backup of `resultName` is back in its place and
/// the name the file it replaced is kept as; where there was no backup, the line for
/// standard error that says so. UTF-8.
std::string FormatPutBack(const conversion::PutBack& done, const std::string& resultName, Language language);

}  // namespace cli
