#include "cli/operator_listing.h"

#include "text/cp1251.h"

namespace cli {
namespace {

std::string Padded(std::size_t count, std::size_t width) {
  std::string digits = std::to_string(count);
  return std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits;
}

}  // namespace

std::string FormatOperatorList(const conversion::OperatorList& list) {
  const std::size_t width = list.entries.empty() ? 0 : std::to_string(list.entries.front().records).size();
  const std::string indent(width + 2, ' ');
  std::string out;
  for (const conversion::OperatorEntry& entry : list.entries) {
    out += Padded(entry.records, width) + "  " + text::Cp1251ToUtf8(entry.spellings.front().name) + "\n";
    if (entry.spellings.size() < 2) continue;
    for (const conversion::Spelling& spelling : entry.spellings) {
      out += indent + Padded(spelling.records, width) + "  " + text::Cp1251ToUtf8(spelling.name) + "\n";
    }
  }
  return out;
}

BindingsTemplate MakeBindingsTemplate(const conversion::OperatorList& list) {
  BindingsTemplate result;
  for (const conversion::OperatorEntry& entry : list.entries) {
    const std::string name = text::Cp1251ToUtf8(entry.spellings.front().name);
    if (name.find('=') != std::string::npos) {
      result.unbindable.push_back(name);
    } else {
      result.text += name + "=\n";
    }
  }
  return result;
}

}  // namespace cli
