#include "conversion/current_format.h"

#include <algorithm>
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

CurrentFormatLines::Step CurrentFormatLines::Take(std::string_view raw, std::size_t number, std::string_view& line) {
  if (number == 1) {
    if (!decided_ && raw.starts_with(kByteOrderMark)) {
      raw.remove_prefix(kByteOrderMark.size());
      encoding_ = SourceEncoding::Utf8WithBom;
      decided_ = true;
    }
    cut_ = FieldCount(raw) > kFields;
  }
  line = raw;
  if (encoding_ == SourceEncoding::Windows1251) return Step::Line;
  if (decided_ && !failure_.empty()) return Step::Skip;

  // The part the record rules read must convert.
  const std::string_view kept = number > 1 && cut_ ? FirstSixFields(raw) : raw;
  // After a failure the text may still turn out to be Windows-1251: lines are only checked.
  text::Utf8ToCp1251Outcome outcome;
  if (failure_.empty()) {
    outcome = ConvertInSlices(kept, converted_, [](std::string_view) {});
  } else if (!text::IsValidUtf8(kept)) {
    outcome.status = text::Utf8ToCp1251Outcome::Malformed;
  }
  // Without a byte-order mark the whole text decides: the fields cut off, and what stands
  // behind a character the code page lacks, must be valid UTF-8 too.
  if (!decided_ && outcome.status != text::Utf8ToCp1251Outcome::Malformed &&
      !text::IsValidUtf8(outcome.status == text::Utf8ToCp1251Outcome::Unmapped ? raw : raw.substr(kept.size()))) {
    outcome.status = text::Utf8ToCp1251Outcome::Malformed;
  }

  if (outcome.status == text::Utf8ToCp1251Outcome::Malformed && !decided_) {
    encoding_ = SourceEncoding::Windows1251;
    decided_ = true;
    return utf8Read_ ? Step::ReadAgain : Step::Line;  // all before was ASCII, alike in either
  }
  if (!failure_.empty()) return Step::Skip;
  switch (outcome.status) {
    case text::Utf8ToCp1251Outcome::Malformed:
      failure_ = LineFailure(number, "is not valid UTF-8, though the file begins with a byte-order mark");
      return Step::Skip;
    case text::Utf8ToCp1251Outcome::Unmapped:
      utf8Read_ = true;
      failure_ = LineFailure(number, "holds a character that Windows-1251 cannot hold (" +
                                              CodePoint(outcome.character) + ")");
      return Step::Skip;
    case text::Utf8ToCp1251Outcome::Converted:
      break;
  }
  if (outcome.size != kept.size()) utf8Read_ = true;
  return Step::Line;
}

CurrentFormatLines::Step CurrentFormatLines::TakePlain(std::string_view kept) {
  if (!utf8()) return Step::Line;
  // Plain text converts, and is valid UTF-8 all through: after a failure that leaves the
  // encoding open it is only passed over.
  if (!failure_.empty()) return Step::Skip;
  // Letters matter only until the encoding is decided, and are looked for only until seen.
  if (!decided_ && !utf8Read_) {
    utf8Read_ = std::any_of(kept.begin(), kept.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  }
  return Step::Line;
}

std::string_view ToCp1251(std::string_view utf8, std::string& buffer) {
  if (buffer.size() < utf8.size()) buffer.resize(utf8.size());
  return std::string_view(buffer.data(), text::ConvertUtf8ToCp1251(utf8, buffer.data()).size);
}

}  // namespace conversion
