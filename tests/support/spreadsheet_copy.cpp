/*
 * Rewrites a registry text line by line: the header is copied as it is, while each record is split
 * into views, its surplus fields are joined back into one cell, and each cell is reformatted. The
 * views point into the caller's text until the copy is built, which the joining step relies on.
 */
#include "support/spreadsheet_copy.h"

#include <algorithm>
#include <vector>

namespace testing_support {
namespace {

constexpr std::size_t kRegion = 5;  // the field that holds a stray ";"

// N separators give N + 1 parts, so empty text gives one empty part and neighbouring separators
// keep an empty field between them.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find_first_of(separators, from);
    parts.push_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    if (end == std::string_view::npos) return parts;
    from = end + 1;
  }
}

std::string Cell(std::string_view field) {
  if (!field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // For zeros alone the search returns npos, and the minimum falls back to the last digit: "000"
    // becomes "0", "0012" becomes "12".
    const std::size_t first = std::min(field.find_first_not_of('0'), field.size() - 1);
    return std::string(field.substr(first));
  }
  if (field.find_first_of("\";") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string SpreadsheetCopy(std::string_view publication) {
  std::vector<std::string_view> lines;
  for (std::string_view line : SplitAt(publication, "\n")) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the break after the last line
  if (lines.empty()) return "";
  const std::size_t headerFields = SplitAt(lines[0], ";").size();
  std::string copy = std::string(lines[0]) + "\r\n";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = SplitAt(lines[i], ";");
    const std::size_t extra = fields.size() > headerFields ? fields.size() - headerFields : 0;
    std::vector<std::string> cells;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      // With 8 header fields and 9 in the record, `extra` is 1 and fields 5 and 6 become one cell.
      // The size check keeps `k + extra` inside the record.
      if (k == kRegion && extra > 0 && fields.size() > kRegion + extra) {
        // The region and the fields the stray ";" split from it, one cell.
        const char* const begin = fields[k].data();
        // Both views lie in the same line, so the span between them takes in the original ";",
        // which makes Cell quote the result.
        const char* const end = fields[k + extra].data() + fields[k + extra].size();
        cells.push_back(Cell(std::string_view(begin, static_cast<std::size_t>(end - begin))));
        k += extra;
        continue;
      }
      cells.push_back(Cell(fields[k]));
    }
    for (std::size_t k = 0; k < cells.size(); ++k) copy += (k ? ";" : "") + cells[k];
    copy += "\r\n";
  }
  return copy;
}

}  // namespace testing_support
