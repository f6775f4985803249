#pragma once
// defconv --lookup: which range of a registry or a result file holds each number given,
// and which provider ID the file gives it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/language.h"
#include "cli/options.h"
#include "platform/platform.h"

namespace cli {

/// The numbers given, in order: each --lookup value, and in place of "-" each line of
/// `input` that holds more than blanks and tabs (a UTF-8 byte-order mark at its start
/// dropped; lines end at CR, LF or CR LF). The views point into `lookups` and `input`.
std::vector<std::string_view> GivenNumbers(const std::vector<std::string>& lookups, std::string_view input);

/// Looks the numbers given up in the file options.source (conversion::LookUpNumbers, with
/// the binding lines in Windows-1251) and hands a line per number, in their order, to
/// `write` (UTF-8, in parts of whole lines), and what goes to standard error to `note` (a
/// registry of today's shape read in the legacy format, a line per result line passed
/// over). Returns the exit status: 0 when
/// every number reads as a mobile number in a range of the file, 2 when some number cannot
/// be read or bindings were given with a result file (said to `note`, nothing written), else
/// 1. Raises tools::Error with the conversion's message when the file cannot be read.
int RunLookup(const Options& options, std::string_view input, const std::vector<std::string>& bindingLines,
              Language language, platform::FileSystem& fs, const std::function<void(std::string_view)>& write,
              const std::function<void(std::string_view)>& note);

}  // namespace cli
