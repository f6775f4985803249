#pragma once
// The text of the box that closes a successful run of the window.

#include <string>
#include <string_view>
#include <vector>

#include "conversion/bindings/findings.h"
#include "conversion/changes/changes.h"

namespace conversion {

/// The sentence of a successful run.
inline constexpr std::string_view kSavedMessage = "Данные сохранены в указанный файл!";

/// The success sentence; the lines of the changes against the old result file, where there
/// was one (DescribeChanges for the box), and the one naming the backup it is kept as
/// (`kept`, Summary::kept); then, where there are findings, a blank line and a line per
/// finding, at most ten, then one saying how many more. UTF-8.
std::string SuccessMessage(const std::vector<Finding>& findings, const Changes& changes, const std::string& kept);

}  // namespace conversion
