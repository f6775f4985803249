#pragma once
// The failure of a run that keeps no record, with what the bindings lacked.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversion/bindings/findings.h"
#include "tools/error.h"

namespace conversion {

/// The sentence of a run that keeps no record.
inline constexpr std::string_view kNothingToSave = "Нет данных для сохранения в результирующий файл!";

/// Raised where a run keeps no record. The message, as the error box shows it, is
/// kNothingToSave and, where there are findings, a blank line and DescribeFindings; the
/// findings themselves stay at hand for defconv, which says them in the user's language.
class NothingToSave : public tools::Error {
 public:
  explicit NothingToSave(std::vector<Finding> findings)
      : tools::Error(std::string(kNothingToSave) + (findings.empty() ? "" : "\n\n" + DescribeFindings(findings))),
        findings_(std::move(findings)) {}

  const std::vector<Finding>& findings() const { return findings_; }

 private:
  std::vector<Finding> findings_;
};

}  // namespace conversion
