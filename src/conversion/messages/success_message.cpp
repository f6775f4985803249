/*
 * Builds the message from the fixed sentence outward, putting each separator in only when text
 * follows it.
 */
#include "conversion/messages/success_message.h"

#include "conversion/messages/changes_text.h"

namespace conversion {

std::string SuccessMessage(const std::vector<Finding>& findings, const Changes& changes, const std::string& kept) {
  std::string text(kSavedMessage);
  std::string lines = DescribeChanges(changes, text::Language::Russian, ChangeStyle::Box) +
                      DescribeKept(kept, false, text::Language::Russian);
  // On empty text size() - 1 would wrap round and erase would throw, hence the check.
  if (!lines.empty()) text += "\n" + lines.erase(lines.size() - 1);
  if (findings.empty()) return text;
  return text + "\n\n" + DescribeFindings(findings);
}

}  // namespace conversion
