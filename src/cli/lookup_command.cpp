#include "cli/lookup_command.h"

#include <algorithm>
#include <cstdint>

#include "cli/lookup_report.h"
#include "cli/report.h"
#include "conversion/lookup/lookup.h"
#include "conversion/lookup/phone_number.h"
#include "text/utf8.h"

namespace cli {
namespace {

// Lines are handed over in parts of about this size: the output of many numbers is never
// held whole.
constexpr std::size_t kPart = 1 << 16;

// Hands each line of the text to `onLine`: a line ends at CR, LF or CR LF.
template <class OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\r' && c != '\n') continue;
    onLine(text.substr(start, at - start));
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    start = at + 1;
  }
  if (start < text.size()) onLine(text.substr(start));
}

}  // namespace

std::vector<std::string_view> GivenNumbers(const std::vector<std::string>& lookups, std::string_view input) {
  if (input.starts_with(text::kByteOrderMark)) input.remove_prefix(text::kByteOrderMark.size());
  std::vector<std::string_view> given;
  for (const std::string& value : lookups) {
    if (value == kStandardInput) {
      // A blank line of a list is no number: it is passed over, not refused.
      ForEachLine(input, [&](std::string_view line) {
        if (line.find_first_not_of(" \t") != std::string_view::npos) given.push_back(line);
      });
    } else {
      given.push_back(value);
    }
  }
  return given;
}

int RunLookup(const Options& options, std::string_view input, const std::vector<std::string>& bindingLines,
              Language language, platform::FileSystem& fs, const std::function<void(std::string_view)>& write,
              const std::function<void(std::string_view)>& note) {
  using conversion::PhoneNumber;
  const std::vector<std::string_view> given = GivenNumbers(options.lookups, input);
  // Only the mobile numbers are kept as read; the rest are read again for their lines.
  std::vector<std::uint64_t> numbers(given.size(), conversion::kNoNumber);
  for (std::size_t i = 0; i < given.size(); ++i) {
    const PhoneNumber number = conversion::ReadPhoneNumber(given[i]);
    if (number.status == PhoneNumber::Status::Mobile) numbers[i] = number.national;
  }
  const conversion::Lookup lookup =
      conversion::LookUpNumbers(numbers, options.source, bindingLines, options.sourceFormat, fs);
  if (lookup.resultFile && (!options.bindingsFiles.empty() || !options.binds.empty())) {
    // A result file gives each range its own line's ID: a binding would change nothing.
    note(UsageFault("--bind and --bindings go with a registry, not with a result file"));
    return 2;
  }
  note(FormatShapeNote(lookup.read, language));
  for (const std::size_t line : lookup.skippedLines) note(SkippedLine(line, language));
  std::vector<std::string> found;
  found.reserve(lookup.ranges.size());
  for (const conversion::FoundRange& range : lookup.ranges) found.push_back(FoundColumns(range, language));
  const std::string notFound = NotFoundColumns(language);

  int status = 0;
  std::string out;
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (numbers[i] == conversion::kNoNumber) {
      const PhoneNumber number = conversion::ReadPhoneNumber(given[i]);
      AppendNumberLine(out, given[i], number, RefusedColumns(number, language));
      status = std::max(status, number.status == PhoneNumber::Status::Refused ? 2 : 1);
    } else {
      PhoneNumber number;
      number.status = PhoneNumber::Status::Mobile;
      number.national = numbers[i];
      const std::uint32_t range = lookup.rangeOf[i];
      AppendNumberLine(out, given[i], number, range != 0 ? found[range - 1] : notFound);
      if (range == 0) status = std::max(status, 1);
    }
    if (out.size() >= kPart) {
      write(out);
      out.clear();
    }
  }
  if (!out.empty()) write(out);
  return status;
}

}  // namespace cli
