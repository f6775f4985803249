/*
 * Cuts one text field into numbers, reads each with ReadPhoneNumber and looks the mobile ones up,
 * first in the registry, then in the result file. Position i speaks of the same number in the
 * written texts, the numbers read and the rangeOf table of each lookup made, so nothing may be
 * dropped or reordered between the steps.
 */
#include "conversion/lookup/lookup_answers.h"

#include <algorithm>
#include <cstdint>

#include "tools/error.h"

namespace conversion {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<std::string_view> SplitNumbers(std::string_view field) {
  std::vector<std::string_view> written;
  for (std::size_t start = 0; start <= field.size();) {
    // With no separator left, end is the field's size and the next start passes it, which ends the
    // loop: "1;2" gives pieces at 0 and 2, then start is 4.
    const std::size_t end = std::min(field.find_first_of(",;", start), field.size());
    if (const std::string_view number = TrimBlanks(field.substr(start, end - start)); !number.empty()) {
      written.push_back(number);
    }
    start = end + 1;
  }
  return written;
}

LookupAnswers AnswerNumbers(std::string_view field, const std::string& registryName, const std::string& resultName,
                            const std::vector<std::string>& bindingLines, platform::FileSystem& fs) {
  LookupAnswers answers;
  answers.written = SplitNumbers(field);
  // Numbers that are not mobile still take a place, or rangeOf would shift against
  // answers.numbers.
  std::vector<std::uint64_t> mobile;  // kNoNumber for the others
  for (const std::string_view written : answers.written) {
    const PhoneNumber& number = answers.numbers.emplace_back(ReadPhoneNumber(written));
    mobile.push_back(number.status == PhoneNumber::Status::Mobile ? number.national : kNoNumber);
  }
  // This stands outside the try below, so a registry error reaches the caller.
  answers.registry = LookUpInRegistry(mobile, registryName, bindingLines, SourceFormat::Auto, fs);
  // A file of no bytes is not opened: it holds no line, and a device on Windows (CON, say)
  // has no size and would be read from the console.
  const platform::FileFacts facts = fs.FactsOf(resultName);
  if (facts.kind != platform::PathKind::File || facts.special) return answers;
  answers.resultFile = LookupAnswers::Result::Read;
  if (facts.size == 0) {
    answers.result.resultFile = true;
    // Each number gets 0, "in no range", so a reader can index rangeOf as after a real lookup.
    answers.result.rangeOf.assign(mobile.size(), 0);
    return answers;
  }
  try {
    answers.result = LookUpInResult(mobile, resultName, fs);
  } catch (const tools::Error& error) {
    answers.resultFile = LookupAnswers::Result::Failed;
    answers.resultError = error.what();
  }
  return answers;
}

}  // namespace conversion
