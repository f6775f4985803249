#include "conversion/current_format.h"

#include <cstdio>

#include "conversion/byte_search.h"
#include "text/cp1251.h"
#include "text/utf8.h"

namespace conversion {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kFields = 6;

std::string LineFailure(std::size_t lineNumber, std::string_view what) {
  return "Line " + std::to_string(lineNumber) + " of the source file " + std::string(what);
}

std::string CodePoint(char32_t c) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
  return hex;
}

}  // namespace

std::size_t FieldCount(std::string_view line) {
  std::size_t separators = 0;
  ForEachOf<';'>(line, 0, [&](std::size_t) {
    ++separators;
    return true;
  });
  const std::size_t end = line.find_last_not_of('\t');
  if (end == std::string_view::npos) return 0;  // empty, or tabs alone
  return separators + 1 - (line[end] == ';' ? 1 : 0);
}

std::string_view FirstSixFields(std::string_view line) {
  std::size_t separators = 0;
  std::size_t end = line.size();
  ForEachOf<';'>(line, 0, [&](std::size_t at) {
    if (++separators < kFields) return true;
    end = at;
    return false;
  });
  return line.substr(0, end);
}

CurrentFormatLines::CurrentFormatLines(bool windows1251)
    : encoding_(windows1251 ? SourceEncoding::Windows1251 : SourceEncoding::Utf8),
      decided_(windows1251) {}

CurrentFormatLines::Step CurrentFormatLines::Take(std::string_view raw, std::string_view& line) {
  ++lineNumber_;
  if (lineNumber_ == 1) {
    if (!decided_ && raw.starts_with(kByteOrderMark)) {
      raw.remove_prefix(kByteOrderMark.size());
      encoding_ = SourceEncoding::Utf8WithBom;
      decided_ = true;
    }
    cut_ = FieldCount(raw) > kFields;
  }
  const std::string_view kept = lineNumber_ > 1 && cut_ ? FirstSixFields(raw) : raw;
  if (encoding_ == SourceEncoding::Windows1251) {
    line = kept;
    return Step::Line;
  }
  if (decided_ && !failure_.empty()) return Step::Skip;

  // After a failure the text may still turn out to be Windows-1251: lines are only checked.
  text::Utf8ToCp1251Outcome outcome;
  if (failure_.empty()) {
    outcome = text::ConvertUtf8ToCp1251(kept, converted_);
  } else if (!text::IsValidUtf8(kept)) {
    outcome.status = text::Utf8ToCp1251Outcome::Malformed;
  }
  // Without a byte-order mark the whole text decides, the fields cut off included.
  if (!decided_ && outcome.status != text::Utf8ToCp1251Outcome::Malformed &&
      kept.size() < raw.size() && !text::IsValidUtf8(raw.substr(kept.size()))) {
    outcome.status = text::Utf8ToCp1251Outcome::Malformed;
  }

  if (outcome.status == text::Utf8ToCp1251Outcome::Malformed && !decided_) {
    encoding_ = SourceEncoding::Windows1251;
    decided_ = true;
    if (utf8Read_) return Step::ReadAgain;
    line = kept;  // all before was ASCII, the same in either encoding
    return Step::Line;
  }
  if (!failure_.empty()) return Step::Skip;
  switch (outcome.status) {
    case text::Utf8ToCp1251Outcome::Malformed:
      failure_ = LineFailure(lineNumber_, "is not valid UTF-8, though the file begins with a byte-order mark");
      return Step::Skip;
    case text::Utf8ToCp1251Outcome::Unmapped:
      utf8Read_ = true;
      failure_ = LineFailure(lineNumber_, "holds a character that Windows-1251 cannot hold (" +
                                              CodePoint(outcome.character) + ")");
      return Step::Skip;
    case text::Utf8ToCp1251Outcome::Converted:
      break;
  }
  if (converted_.size() != kept.size()) utf8Read_ = true;
  line = converted_;
  return Step::Line;
}

}  // namespace conversion
