#include "conversion/messages/success_message.h"

#include "conversion/messages/changes_text.h"

namespace conversion {
namespace {

constexpr std::size_t kMostShown = 10;

}  // namespace

std::string SuccessMessage(const std::vector<Finding>& findings, const Changes& changes, const std::string& kept) {
  std::string text(kSavedMessage);
  std::string lines = DescribeChanges(changes, text::Language::Russian, ChangeStyle::Box) +
                      DescribeKept(kept, false, text::Language::Russian);
  if (!lines.empty()) text += "\n" + lines.erase(lines.size() - 1);
  if (findings.empty()) return text;
  text += "\n";
  for (std::size_t i = 0; i < findings.size() && i < kMostShown; ++i) text += "\n" + DescribeFinding(findings[i]);
  if (findings.size() > kMostShown) text += "\nИ ещё замечаний: " + std::to_string(findings.size() - kMostShown);
  return text;
}

}  // namespace conversion
