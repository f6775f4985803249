#include "conversion/registry/current_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "conversion/record/record.h"
#include "conversion/record/trim.h"
#include "simd/byte_search.h"
#include "text/cp1251.h"
#include "text/shown_character.h"
#include "text/utf8.h"

namespace conversion {
namespace {

std::string SourceLine(std::size_t lineNumber) { return "строке " + std::to_string(lineNumber) + " исходного файла"; }

// The trimmed text of a header field, in Windows-1251 when it is UTF-8, upper-cased.
std::string UpperField(std::string_view field) {
  field = TrimControls(field);
  const std::optional<std::string> converted = text::Utf8ToCp1251(field);
  return text::UpperCp1251(converted ? std::string_view(*converted) : field);
}

}  // namespace

std::size_t FieldCount(std::string_view line) {
  std::size_t separators = 0;
  simd::ForEachOf<';'>(line, 0, [&](std::size_t) {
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
  simd::ForEachOf<';'>(line, 0, [&](std::size_t at) {
    if (++separators < kRecordFields) return true;
    end = at;
    return false;
  });
  return line.substr(0, end);
}

bool HeaderInQuotes(std::string_view header) {
  if (header.starts_with(text::kByteOrderMark)) header.remove_prefix(text::kByteOrderMark.size());
  return header.starts_with('"') || header.find(";\"") != std::string_view::npos;
}

RegistryShape ShapeOfHeader(std::string_view header) {
  if (header.starts_with(text::kByteOrderMark) || FieldCount(header) > kRecordFields || HeaderInQuotes(header)) {
    return RegistryShape::Current;
  }
  const bool ascii =
      std::all_of(header.begin(), header.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return !ascii && text::IsValidUtf8(header) ? RegistryShape::Current : RegistryShape::Legacy;
}

std::optional<std::size_t> InnFieldOf(std::string_view header) {
  std::string tabFree(header);
  std::erase(tabFree, '\t');
  std::size_t index = 0;
  for (std::size_t from = 0;; ++index) {
    const std::size_t end = std::min(tabFree.find(';', from), tabFree.size());
    if (UpperField(std::string_view(tabFree).substr(from, end - from)) == kInnFieldName) return index;
    if (end == tabFree.size()) return std::nullopt;
    from = end + 1;
  }
}

bool AllDigits(std::string_view field) {
  if (field.size() < 8) return false;
  // Eight bytes at a time, the last eight overlapping.
  const auto digits = [&](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, field.data() + at, 8);
    // A byte is a digit when neither it less 30 nor it plus 46 reaches 80.
    return (((w - 0x3030303030303030u) | (w + 0x4646464646464646u)) & 0x8080808080808080u) == 0;
  };
  for (std::size_t at = 0; at + 8 < field.size(); at += 8) {
    if (!digits(at)) return false;
  }
  return digits(field.size() - 8);
}

std::string_view InnOfField(std::string_view field, std::string& scratch) {
  if (AllDigits(field)) return field;  // the commonest case
  // Otherwise in one walk: blanks, digits, blanks, then the field's end.
  const char* at = field.data();
  const char* const end = at + field.size();
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (at != end && blank(*at)) ++at;
  const char* const first = at;
  while (at != end && static_cast<unsigned char>(*at - '0') <= 9) ++at;
  const char* const last = at;
  while (at != end && blank(*at)) ++at;
  if (at == end) return {first, static_cast<std::size_t>(last - first)};
  // Anything else (a tab between digits, say) by the rules step by step.
  if (field.find('\t') != std::string_view::npos) {
    scratch.assign(field);
    std::erase(scratch, '\t');
    field = scratch;
  }
  field = TrimControls(field);
  const bool digits =
      !field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? field : std::string_view();
}

std::string_view InnOfLine(std::string_view line, std::size_t index, std::size_t headerFields, std::string& scratch) {
  std::size_t from = 0;
  for (std::size_t k = 0; k < index; ++k) {
    from = line.find(';', from);
    if (from == std::string_view::npos) return {};
    ++from;
  }
  std::size_t end = std::min(line.find(';', from), line.size());
  // Only a line with a ";" behind the field may have more fields than the header.
  if (end != line.size() && FieldCount(line) > headerFields) {
    end = line.find_last_not_of('\t') + 1;
    if (line[end - 1] == ';') --end;  // a single ";" at the end opens no field
    from = line.rfind(';', end - 1) + 1;
  }
  return InnOfField(line.substr(from, end - from), scratch);
}

std::string UnencodableMessage(std::string_view where, char32_t character) {
  return "В " + std::string(where) + " есть символ " + text::NamedCharacter(character) +
         ", которого нет в кодировке Windows-1251";
}

CurrentFormatLines::CurrentFormatLines(bool windows1251)
    : encoding_(windows1251 ? SourceEncoding::Windows1251 : SourceEncoding::Utf8), decided_(windows1251) {}

CurrentFormatLines::Step CurrentFormatLines::Take(std::string_view raw, std::size_t number, std::string_view& line) {
  if (number == 1) TakeHeader(raw);
  line = raw;
  if (encoding_ == SourceEncoding::Windows1251) return Step::Line;
  if (decided_ && !failure_.empty()) return Step::Skip;
  // The part the record rules read must convert.
  const std::string_view kept = number > 1 && cut_ ? FirstSixFields(raw) : raw;
  return Settle(Convert(raw, kept), number, kept.size());
}

void CurrentFormatLines::TakeHeader(std::string_view& raw) {
  if (!decided_ && raw.starts_with(text::kByteOrderMark)) {
    raw.remove_prefix(text::kByteOrderMark.size());
    encoding_ = SourceEncoding::Utf8WithBom;
    decided_ = true;
  }
  cut_ = FieldCount(raw) > kRecordFields;
}

text::Utf8ToCp1251Outcome CurrentFormatLines::Convert(std::string_view raw, std::string_view kept) {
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
  return outcome;
}

CurrentFormatLines::Step CurrentFormatLines::Settle(const text::Utf8ToCp1251Outcome& outcome, std::size_t number,
                                                    std::size_t keptSize) {
  if (outcome.status == text::Utf8ToCp1251Outcome::Malformed && !decided_) {
    encoding_ = SourceEncoding::Windows1251;
    decided_ = true;
    return utf8Read_ ? Step::ReadAgain : Step::Line;  // all before was ASCII, alike in either
  }
  if (!failure_.empty()) return Step::Skip;
  switch (outcome.status) {
    case text::Utf8ToCp1251Outcome::Malformed:
      failure_ = "В " + SourceLine(number) +
                 " неверная последовательность UTF-8, хотя файл начинается с метки "
                 "порядка байтов UTF-8";
      return Step::Skip;
    case text::Utf8ToCp1251Outcome::Unmapped:
      utf8Read_ = true;
      failure_ = UnencodableMessage(SourceLine(number), outcome.character);
      return Step::Skip;
    case text::Utf8ToCp1251Outcome::Converted: break;
  }
  if (outcome.size != keptSize) utf8Read_ = true;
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
