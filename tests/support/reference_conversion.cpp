#include "support/reference_conversion.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

#include "text/cp1251.h"
#include "text/utf8.h"
#include "tools/tools.h"

namespace testing_support {

namespace {

// Hands each line of the text to `each`, in order, as views into it: a line ends at CR, LF,
// CR LF or NUL, and the text ends at its first NUL.
template <class Each>
void EachLine(std::string_view text, Each&& each) {
  std::size_t i = 0;
  while (i < text.size() && text[i] != '\0') {
    const std::size_t start = i;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n' && text[i] != '\0') ++i;
    // Not substr: the copy of that inline member the fuzz targets link is often one of the
    // product's, which traces each comparison for the fuzzer.
    each(std::string_view(text.data() + start, i - start));
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
}

std::size_t LineCount(std::string_view text) {
  std::size_t count = 0;
  EachLine(text, [&](std::string_view) { ++count; });
  return count;
}

}  // namespace

std::vector<std::string> ReferenceSplit(std::string_view text) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') + 1));
  EachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

namespace {

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

// The digits of a binding name "ИНН" or "INN", blanks, 10 or 12 digits (letter case
// ignored); empty for any other name.
std::string BoundNumber(const std::string& name) {
  const std::string word = text::UpperCp1251(name.substr(0, 3));
  if (word != "\xC8\xCD\xCD" && word != "INN") return "";
  std::size_t i = 3;
  while (i < name.size() && name[i] == ' ') ++i;
  const std::string digits = name.substr(i);
  if (i == 3 || (digits.size() != 10 && digits.size() != 12)) return "";
  for (char c : digits) {
    if (c < '0' || c > '9') return "";
  }
  return digits;
}

// The provider ID of the last binding line whose name equals the operator name, letter case
// ignored, or names the record's taxpayer number; false when no line does. A line's name is
// trimmed as the operator's, its ID of blanks; a line without an ID binds nothing.
bool LookUp(const std::vector<std::string>& bindings, const std::string& name, const std::string& inn,
            std::string& id) {
  for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
    const std::size_t eq = it->find('=');
    if (eq == std::string::npos) continue;
    const std::string bound = Trim(it->substr(0, eq));
    std::string value = it->substr(eq + 1);
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    if (value.empty()) continue;
    if (text::UpperCp1251(bound) == text::UpperCp1251(name) || (!inn.empty() && BoundNumber(bound) == inn)) {
      id = value;
      return true;
    }
  }
  return false;
}

// The record rules on a line after the header, with its taxpayer number (empty when it has
// none): the result's line, when a binding line keeps the record.
std::optional<std::string> ReferenceRecord(std::string_view line, const std::string& inn,
                                           const std::vector<std::string>& bindingLines) {
  if (line.empty()) return std::nullopt;  // no fields
  const std::string tabFree = tools::ReplacePattern(line, "\t", "", tools::ReplaceAll);
  const std::string fieldText = tools::ReplacePattern(tabFree, ";", "\r\n", tools::ReplaceAll);
  const std::vector<std::string> fields = ReferenceSplit(fieldText);
  if (fields.size() != 6) return std::nullopt;
  std::string id;
  if (!LookUp(bindingLines, Trim(fields[4]), inn, id)) return std::nullopt;
  return tabFree + ";" + id;
}

// The result's joining of the lines kept from a source of `lines` lines.
ReferenceOutcome ReferenceResult(const std::vector<std::string>& resultLines, std::size_t lines) {
  if (resultLines.empty()) return {"Нет данных для сохранения в результирующий файл!", {}};
  ReferenceOutcome outcome;
  outcome.lines = lines;
  for (const std::string& line : resultLines) outcome.result += line + "\r\n";
  return outcome;
}

}  // namespace

ReferenceOutcome ReferenceConvert(std::string_view source, const std::vector<std::string>& bindingLines) {
  const std::size_t lines = LineCount(source);
  if (lines < 4000) return {"В исходном файле слишком мало информации!", {}};
  if (ReferenceHeader(source)->find("DEF") == std::string_view::npos) {
    return {"Исходный файл не содержит необходимый заголовок!", {}};
  }
  std::vector<std::string> resultLines;
  std::size_t index = 0;
  EachLine(source, [&](std::string_view line) {
    if (index++ == 0) return;  // the header
    if (std::optional<std::string> kept = ReferenceRecord(line, "", bindingLines)) resultLines.push_back(*kept);
  });
  return ReferenceResult(resultLines, lines);
}

std::size_t ReferenceFieldCount(const std::string& line) {
  const std::string tabFree = tools::ReplacePattern(line, "\t", "", tools::ReplaceAll);
  return ReferenceSplit(tools::ReplacePattern(tabFree, ";", "\r\n", tools::ReplaceAll)).size();
}

bool ReferenceWellFormedUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t more = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
      more = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
      return false;
    }
    if (s.size() - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
    }
    i += more + 1;
  }
  return true;
}

namespace {

std::string FirstSix(const std::string& line) {
  std::size_t separators = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ';' && ++separators == 6) return line.substr(0, i);
  }
  return line;
}

}  // namespace

ReferenceCharacters ReferenceUtf8ToCp1251(std::string_view utf8) {
  static const std::map<std::string, char, std::less<>> kBytes = [] {
    std::map<std::string, char, std::less<>> bytes;
    for (int b = 0; b < 256; ++b)
      bytes[text::Cp1251ToUtf8(std::string(1, static_cast<char>(b)))] = static_cast<char>(b);
    return bytes;
  }();
  ReferenceCharacters out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view character = utf8.substr(i, length);
    if (!ReferenceWellFormedUtf8(character)) {
      out.status = ReferenceCharacters::Malformed;
      return out;
    }
    const auto it = kBytes.find(character);
    if (it == kBytes.end()) {
      out.status = ReferenceCharacters::Unmapped;
      out.character = lead & (0xFFu >> (length + 1));
      for (std::size_t k = 1; k < length; ++k)
        out.character = out.character << 6 | (static_cast<unsigned char>(character[k]) & 0x3Fu);
      return out;
    }
    out.text += it->second;
    i += length;
  }
  return out;
}

namespace {

// The fields of a line cut at every ";" after its tabs are removed.
std::vector<std::string> Fields(const std::string& line) {
  return ReferenceSplit(tools::ReplacePattern(tools::ReplacePattern(line, "\t", "", tools::ReplaceAll), ";", "\r\n",
                                              tools::ReplaceAll) +
                        "\r\n;");  // a last field of its own, even if empty
}

// The index of the header field named ИНН, or -1.
int InnIndex(const std::string& header) {
  std::vector<std::string> fields = Fields(header);
  fields.pop_back();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const ReferenceCharacters field = ReferenceUtf8ToCp1251(Trim(fields[i]));
    const std::string name = field.status == ReferenceCharacters::Converted ? field.text : Trim(fields[i]);
    if (text::UpperCp1251(name) == "\xC8\xCD\xCD") return static_cast<int>(i);
  }
  return -1;
}

// A record line's taxpayer number: its field at `index`, or its last field when it has more
// fields than the header's `headerFields`, trimmed, when that is digits.
std::string InnAt(const std::string& line, int index, std::size_t headerFields) {
  const std::vector<std::string> fields = Fields(line);
  const std::size_t count = ReferenceFieldCount(line);
  if (index < 0) return "";
  const std::size_t at = count > headerFields ? count - 1 : static_cast<std::size_t>(index);
  if (at + 1 >= fields.size()) return "";
  const std::string field = Trim(fields[at]);
  if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) return "";
  return field;
}

// The failure of a line, numbered from 1, that cannot be converted.
ReferenceOutcome ConversionFailure(const ReferenceCharacters& converted, std::size_t number) {
  const std::string at = "В строке " + std::to_string(number) + " исходного файла ";
  if (converted.status == ReferenceCharacters::Malformed) {
    return {at + "неверная последовательность UTF-8, хотя файл начинается с метки порядка байтов UTF-8", {}};
  }
  // Unmapped
  const char32_t c = converted.character;
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
  // A character that shows nothing, or turns the text around it, is named by its number.
  const bool invisible = (c >= 0x80 && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
                         (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
                         (c >= 0xFFF0 && c <= 0xFFFF) || c >= 0xE0000;
  std::string shown;
  if (!invisible) {
    shown = "«";
    text::AppendUtf8(shown, c);
    shown += "» ";
  }
  return {at + "есть символ " + shown + "(" + hex + "), которого нет в кодировке Windows-1251", {}};
}

}  // namespace

namespace {

// The fields of a line cut at ";", a field that begins with a quote read by RFC 4180.
std::vector<std::string> SpreadsheetFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  for (;;) {
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] != '"') {
          field += line[i++];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          i += 2;
        } else {
          ++i;
          break;
        }
      }
    }
    while (i < line.size() && line[i] != ';') field += line[i++];
    fields.push_back(field);
    if (i == line.size()) return fields;
    ++i;
  }
}

bool AllDigitsOf(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

bool SpreadsheetForm(const std::string& s) {
  return !s.empty() && s[0] >= '0' && s[0] <= '9' && s.find_first_not_of("0123456789+-.,Ee") == std::string::npos &&
         s.find_first_of(".,Ee") != std::string::npos;
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? ";" : "") + fields[k];
  return line;
}

// A finding on damaged fields of `records` records, the first at `line` holding `field`.
std::string DamageLine(const std::string& what, std::size_t records, std::size_t line, const std::string& field) {
  const bool one = records % 10 == 1 && records % 100 != 11;
  return what + " в " + std::to_string(records) + (one ? " записи" : " записях") + " (первая — строка " +
         std::to_string(line) + ": «" + field + "»): скачайте опубликованный файл";
}

}  // namespace

std::string ReferenceSpreadsheetText(std::string_view source, std::string* damage) {
  const std::string_view bom = "\xEF\xBB\xBF";
  const std::string_view text = source.substr(0, source.find('\0'));
  std::string out;
  std::size_t headerFields = 0;
  int inn = -1;
  std::size_t damagedInn = 0, damagedRange = 0, innLine = 0, rangeLine = 0;
  std::string innField, rangeField;
  std::size_t number = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    std::string_view line = text.substr(start, i - start);
    ++number;
    if (number == 1) {
      if (line.substr(0, 3) == bom) {
        out += bom;
        line.remove_prefix(3);
      }
      const std::string header = Joined(SpreadsheetFields(line));
      out += header;
      headerFields = ReferenceFieldCount(header);
      inn = InnIndex(header);
    } else {
      std::vector<std::string> fields = SpreadsheetFields(line);
      // A single ";" at the end opens no field.
      std::size_t count = fields.size();
      if (count > 1 && fields.back().empty() && !line.empty() && line.back() == ';') --count;
      bool damaged = false;
      for (std::size_t k = 1; k <= 3 && k < count && !damaged; ++k) {
        if (!SpreadsheetForm(fields[k])) continue;
        damaged = true;
        if (damagedRange++ == 0) rangeLine = number, rangeField = fields[k];
      }
      if (damaged) {
        out += ";";
      } else {
        const std::size_t at = inn >= 0 && count > headerFields ? count - 1 : static_cast<std::size_t>(inn);
        if (inn >= 0 && at > 2 && at < count) {
          std::string& value = fields[at];
          if (SpreadsheetForm(value) && damagedInn++ == 0) innLine = number, innField = value;
          if (AllDigitsOf(value) && (value.size() == 9 || value.size() == 11)) value = "0" + value;
        }
        for (std::size_t k = 1; k <= 2 && k < count; ++k) {
          if (AllDigitsOf(fields[k]) && fields[k].size() < 7)
            fields[k] = std::string(7 - fields[k].size(), '0') + fields[k];
        }
        out += Joined(fields);
      }
    }
    if (i < text.size() && text[i] == '\r') out += text[i++];
    if (i < text.size() && text[i] == '\n') out += text[i++];
  }
  if (damage) {
    *damage = "";
    if (damagedInn)
      *damage += "\n" + DamageLine("Поле ИНН испорчено табличной программой", damagedInn, innLine, innField);
    if (damagedRange) {
      *damage +=
          "\n" + DamageLine("Диапазон номеров испорчен табличной программой", damagedRange, rangeLine, rangeField);
    }
  }
  return out;
}

ReferenceOutcome ReferenceConvertCurrent(std::string_view copy, const std::vector<std::string>& bindingLines) {
  std::string damage;
  const std::string mended = ReferenceSpreadsheetText(copy, &damage);
  const std::string_view source = mended;
  const std::size_t lines = LineCount(source);
  if (lines < 4000) return {"В исходном файле слишком мало информации!", {}};
  std::string header(*ReferenceHeader(source));
  if (header.find("DEF") == std::string::npos) {
    return {"Исходный файл не содержит необходимый заголовок!", {}};
  }
  const std::string_view bom = "\xEF\xBB\xBF";
  const bool marked = source.substr(0, bom.size()) == bom;
  const bool utf8 = marked || ReferenceWellFormedUtf8(source.substr(0, source.find('\0')));
  if (marked) header.erase(0, bom.size());
  const std::size_t headerFields = ReferenceFieldCount(header);
  const bool cut = headerFields > 6;
  const int inn = InnIndex(header);
  // Each line shaped in its turn (the header without its mark), then read by the record
  // rules with its taxpayer number, where the header names their field; the first line
  // that cannot be converted fails the whole.
  std::vector<std::string> resultLines;
  std::optional<ReferenceOutcome> failure;
  std::size_t i = 0;
  EachLine(source, [&](std::string_view raw) {
    const std::size_t index = i++;
    // A line after the header without bytes has no fields: nothing to cut, convert or read.
    if (failure || (index > 0 && raw.empty())) return;
    std::string line(index == 0 ? std::string_view(header) : raw);
    const std::string taxpayer = inn >= 0 && index > 0 ? InnAt(line, inn, headerFields) : "";
    if (index > 0 && cut) line = FirstSix(line);
    if (utf8) {
      ReferenceCharacters converted = ReferenceUtf8ToCp1251(line);
      if (converted.status != ReferenceCharacters::Converted) {
        failure = ConversionFailure(converted, index + 1);
        return;
      }
      line = std::move(converted.text);
    }
    if (index == 0) return;  // the header
    if (std::optional<std::string> kept = ReferenceRecord(line, taxpayer, bindingLines)) resultLines.push_back(*kept);
  });
  if (failure) return *failure;
  ReferenceOutcome outcome = ReferenceResult(resultLines, lines);
  if (!outcome.error.empty()) outcome.error += damage;
  return outcome;
}

bool ReferenceCurrentShape(std::string_view header) {
  if (header.substr(0, 3) == "\xEF\xBB\xBF" || ReferenceFieldCount(std::string(header)) > 6) return true;
  if (header.substr(0, 1) == "\"" || header.find(";\"") != std::string_view::npos) return true;
  bool beyondAscii = false;
  for (char c : header) beyondAscii = beyondAscii || static_cast<unsigned char>(c) >= 0x80;
  return beyondAscii && ReferenceWellFormedUtf8(header);
}

std::optional<std::string_view> ReferenceHeader(std::string_view text) {
  if (text.empty() || text[0] == '\0') return std::nullopt;
  return text.substr(0, std::min(text.find_first_of(std::string_view("\r\n\0", 3)), text.size()));
}

ReferenceOutcome ReferenceConvertInItsShape(std::string_view source, const std::vector<std::string>& bindingLines) {
  const std::optional<std::string_view> header = ReferenceHeader(source);
  const bool current = header && ReferenceCurrentShape(*header);
  return current ? ReferenceConvertCurrent(source, bindingLines) : ReferenceConvert(source, bindingLines);
}

}  // namespace testing_support
