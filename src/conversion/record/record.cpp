#include "conversion/record/record.h"

#include "conversion/record/trim.h"
#include "simd/byte_search.h"

namespace conversion {

Record ReadRecord(std::string_view line, std::string& scratch, bool firstSixFields) {
  // Count the separators, noting the two between which the name's field lies.
  std::size_t separators = 0;
  std::size_t fourth = 0;
  std::size_t fifth = 0;
  bool tab = false;
  const std::string_view whole = line;
  simd::ForEachOf<';', '\t'>(whole, 0, [&](std::size_t at) {
    if (whole[at] == '\t') return !(tab = true);
    if (++separators == kNameField) fourth = at;
    if (separators == kNameField + 1) fifth = at;
    if (separators == kRecordFields && firstSixFields) {  // the line ends before its sixth ";"
      line = whole.substr(0, at);
      --separators;
      return false;
    }
    return separators <= kRecordFields;  // seven separators make too many fields whatever follows
  });
  if (tab) {  // rare: read the line again without its tabs
    scratch.clear();
    for (char c : whole) {
      if (c != '\t') scratch += c;
    }
    return ReadRecord(std::string_view(scratch), scratch, firstSixFields);
  }
  // A separator at the very end opens no further field; an empty line has no fields.
  const std::size_t fields = line.empty() ? 0 : separators + 1 - (line.back() == ';' ? 1 : 0);
  if (fields != kRecordFields) return {line, std::nullopt};
  return {line, TrimControls(line.substr(fourth + 1, fifth - fourth - 1))};
}

}  // namespace conversion
