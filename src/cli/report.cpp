#include "cli/report.h"

#include "text/cp1251.h"

namespace cli {

std::string FormatSummary(const conversion::Summary& summary) {
  std::string out = "Данные сохранены в указанный файл!\n";
  out += "Lines read: " + std::to_string(summary.linesRead) + "\n";
  out += "Records kept: " + std::to_string(summary.recordsKept) + "\n";
  for (const conversion::Binding& b : summary.bindings) {
    out += "  " + text::Cp1251ToUtf8(b.name) + " = " + text::Cp1251ToUtf8(b.providerId) + ": " +
           std::to_string(b.kept) + " kept";
    if (b.kept == 0) out += " (no such operator in the registry: misspelt?)";
    out += "\n";
  }
  return out;
}

}  // namespace cli
