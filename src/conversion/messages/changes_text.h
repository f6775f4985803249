#pragma once
// The changes against the old result in words, English and Russian, UTF-8: for the window's
// boxes (Russian, counts grouped by thousands, at most ten provider IDs) and for defconv's
// summary (the user's language, plain digits, every provider ID and a total).

#include <cstdint>
#include <string>

#include "conversion/changes/changes.h"
#include "text/language.h"

namespace conversion {

enum class ChangeStyle {
  Box,      ///< Russian, counts grouped by thousands, at most ten provider IDs
  Summary,  ///< plain digits, every provider ID and a total
};

/// A count grouped by thousands with a space: "8 070 000".
std::string Grouped(std::uint64_t n);

/// The lines that tell the changes, each ended by "\n"; none for Changes::Old::None.
std::string DescribeChanges(const Changes& changes, text::Language language, ChangeStyle style);

/// The question to ask before a replacement that needs the user's word
/// (Changes::NeedsConsent), whose last line asks it; `resultName` (UTF-8) names the file.
std::string ConsentQuestion(const Changes& changes, const std::string& resultName, text::Language language,
                            ChangeStyle style);

/// The line that names the backup the old result is kept as beside the new one
/// (`backupName`, UTF-8; in a dry run, would be), ended by "\n"; none for an empty name.
std::string DescribeKept(const std::string& backupName, bool dryRun, text::Language language);

/// Every maximal range of numbers added ("+ ") and removed ("- ", with its holder), by
/// provider ID, as "code from-to (count)", a range across codes given per code.
std::string ListChangedRanges(const Changes& changes, text::Language language);

}  // namespace conversion
