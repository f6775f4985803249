/*
 * Turns an operator list into the text of --operators: a counted listing, or a bindings file to
 * edit. Both functions choose between two paths by list.read.innField: without the field they go
 * through the entries as listed, with it they go through the groups of GroupByInn. Names come in
 * as Windows-1251 and leave as UTF-8.
 */
#include "cli/operator_listing.h"

#include "text/cp1251.h"

namespace cli {
namespace {

// A count of 7 at width 3 gives two blanks and the digit. A count wider than the width is kept
// whole, and the test keeps the unsigned subtraction from wrapping.
std::string Padded(std::size_t count, std::size_t width) {
  std::string digits = std::to_string(count);
  return std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits;
}

// An entry's line at the given depth of indent, and under it each of its spellings when it
// has several.
void AddEntry(const conversion::OperatorEntry& entry, std::size_t width, std::size_t depth, std::string& out) {
  // One depth is the count column and its two blanks, so a nested count starts under the title's
  // text.
  const std::string indent(depth * (width + 2), ' ');
  out += indent + Padded(entry.records, width) + "  " + text::Cp1251ToUtf8(entry.spellings.front().name) + "\n";
  if (entry.spellings.size() < 2) return;
  for (const conversion::Spelling& spelling : entry.spellings) {
    out += indent + std::string(width + 2, ' ') + Padded(spelling.records, width) + "  " +
           text::Cp1251ToUtf8(spelling.name) + "\n";
  }
}

std::string InnTitle(const std::string& inn) { return inn.empty() ? "без ИНН" : "ИНН " + inn; }

// A taxpayer number that a binding line "ИНН <digits>=" can bind.
bool Bindable(const std::string& inn) { return inn.size() == 10 || inn.size() == 12; }

}  // namespace

std::string FormatOperatorList(const conversion::OperatorList& list) {
  std::string out;
  if (!list.read.innField) {
    // The front entry sets the width, so the counts line up only while the list begins with its
    // largest.
    const std::size_t width = list.entries.empty() ? 0 : std::to_string(list.entries.front().records).size();
    for (const conversion::OperatorEntry& entry : list.entries) AddEntry(entry, width, 0, out);
    return out;
  }
  const std::vector<conversion::InnGroup> groups = conversion::GroupByInn(list);
  const std::size_t width = groups.empty() ? 0 : std::to_string(groups.front().records).size();
  for (const conversion::InnGroup& group : groups) {
    out += Padded(group.records, width) + "  " + InnTitle(group.inn) + "\n";
    for (const conversion::OperatorEntry* entry : group.entries) AddEntry(*entry, width, 1, out);
  }
  return out;
}

BindingsTemplate MakeBindingsTemplate(const conversion::OperatorList& list) {
  BindingsTemplate result;
  const auto addName = [&](const conversion::OperatorEntry& entry) {
    const std::string name = text::Cp1251ToUtf8(entry.spellings.front().name);
    if (name.find('=') != std::string::npos) {
      result.unbindable.push_back(name);
    } else {
      result.text += name + "=\n";
    }
  };
  if (!list.read.innField) {
    for (const conversion::OperatorEntry& entry : list.entries) addName(entry);
    return result;
  }
  for (const conversion::InnGroup& group : conversion::GroupByInn(list)) {
    // Without a bindable number no ИНН line can be written, so these records fall back to a line
    // per name.
    if (!Bindable(group.inn)) {
      for (const conversion::OperatorEntry* entry : group.entries) addName(*entry);
      continue;
    }
    // The comment names the number's spellings; it holds no "=", so it binds nothing.
    std::string names;
    for (const conversion::OperatorEntry* entry : group.entries) {
      for (const conversion::Spelling& spelling : entry->spellings) {
        const std::string name = text::Cp1251ToUtf8(spelling.name);
        // A spelling with "=" is dropped here but not put in unbindable, as the ИНН line below
        // still covers its records.
        if (name.find('=') == std::string::npos) names += (names.empty() ? "" : ", ") + name;
      }
    }
    result.text += "# " + names + "\nИНН " + group.inn + "=\n";
  }
  return result;
}

}  // namespace cli
