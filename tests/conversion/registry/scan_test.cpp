// RecordScanner on every scan path this processor has and in every mode, against the line
// splitting and record rules read step by step (ReferenceSplit, then ReadRecord on each line).

#include "conversion/registry/scan/scan.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>
#include <tuple>

#include "conversion/record/record.h"
#include "support/reference_conversion.h"

using namespace std::string_literals;

namespace {

// The two-byte characters of plain text, with their Windows-1251 bytes: А..я, Ё, ё, « and ».
const std::map<std::string, unsigned char>& PlainPairs() {
  static const std::map<std::string, unsigned char> pairs = [] {
    std::map<std::string, unsigned char> m;
    const auto add = [&](char32_t c, unsigned char cp1251) {
      m[{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}] = cp1251;
    };
    for (char32_t c = 0x410; c <= 0x44F; ++c) add(c, static_cast<unsigned char>(0xC0 + (c - 0x410)));
    add(0x401, 0xA8);
    add(0x451, 0xB8);
    add(0xAB, 0xAB);
    add(0xBB, 0xBB);
    return m;
  }();
  return pairs;
}

// Plain text: ASCII and the characters of PlainPairs in UTF-8.
bool IsPlain(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (static_cast<unsigned char>(line[i]) < 0x80) continue;
    if (!PlainPairs().contains(std::string(line.substr(i, 2)))) return false;
    ++i;
  }
  return true;
}

// Whether a record's line of fields, tabs removed, is wanted by mode.nameStarts: by the first
// byte of its fifth field, untrimmed, or in plain text the Windows-1251 byte of its character.
bool Wanted(const conversion::ScanMode& mode, std::string_view tabFree) {
  if (mode.nameStarts == nullptr) return true;
  std::size_t at = 0;
  for (int k = 0; k < 4; ++k) at = tabFree.find(';', at) + 1;
  auto first = static_cast<unsigned char>(tabFree[at]);
  if (mode.plainText) {
    const auto pair = PlainPairs().find(std::string(tabFree.substr(at, 2)));
    if (pair != PlainPairs().end()) first = pair->second;
  }
  return mode.nameStarts[first];
}

struct Record {
  std::string tabFree;
  std::string name;
  std::string line;  // whole, the fields cut off included
  bool named = true;
  bool operator==(const Record&) const = default;
};

struct Seen {
  std::size_t lines = 0;
  std::vector<std::string> header;  // at most one
  std::vector<Record> records;
  std::vector<std::size_t> odd;          // lines not of plain text that were read exactly
  std::vector<std::size_t> misnumbered;  // lines read exactly under a wrong number
  std::vector<std::string> unwanted;     // lines of fields handed on though not wanted
  std::vector<std::string> wrongInn;     // lines handed on with a field as the number's that is not
  std::size_t innFound = 0;              // records handed on with their number's field (not compared)
  bool operator==(const Seen& o) const {
    return std::tie(lines, header, records, odd, misnumbered, unwanted, wrongInn) ==
           std::tie(o.lines, o.header, o.records, o.odd, o.misnumbered, o.unwanted, o.wrongInn);
  }
};

Seen Expected(std::string_view text, conversion::ScanMode mode) {
  Seen seen = {};
  std::string scratch = {};
  for (const std::string& line : testing_support::ReferenceSplit(text)) {
    if (seen.lines++ == 0) {
      seen.header.push_back(line);
      continue;
    }
    if (mode.plainText && !IsPlain(line)) seen.odd.push_back(seen.lines);
    const conversion::Record record = conversion::ReadRecord(line, scratch, mode.firstSixFields);
    if (!record.operatorName) continue;
    const bool named = Wanted(mode, record.tabFree);
    if (named || mode.keepUnnamed) {
      seen.records.push_back({std::string(record.tabFree), std::string(*record.operatorName), line, named});
    }
  }
  return seen;
}

// A reader that notes what the scanner hands it, reading the exact lines as the rules do.
struct TestReader {
  conversion::ScanMode mode;
  std::vector<std::string> lines;  // the text's, to check the numbers
  Seen seen = {};
  std::string scratch = {};

  void Header(std::string_view line) { seen.header.emplace_back(line); }
  conversion::ScanMode Mode() const { return mode; }
  void Line(std::string_view line, std::size_t number) {
    if (number == 0 || number > lines.size() || lines[number - 1] != line) seen.misnumbered.push_back(number);
    if (mode.plainText && !IsPlain(line)) seen.odd.push_back(number);
    const conversion::Record record = conversion::ReadRecord(line, scratch, mode.firstSixFields);
    if (!record.operatorName) return;
    const bool named = Wanted(mode, record.tabFree);
    if (named || mode.keepUnnamed)
      seen.records.push_back(
          {std::string(record.tabFree), std::string(*record.operatorName), std::string(line), named});
  }
  void Fields(const conversion::ScannedRecord& record) {
    if (record.named != Wanted(mode, record.tabFree) || (!record.named && !mode.keepUnnamed)) {
      seen.unwanted.emplace_back(record.tabFree);
    }
    if (record.innField) {
      ++seen.innFound;
      // The line's last field, and the one of the mode's index.
      std::vector<std::string_view> fields;
      for (std::size_t from = 0;;) {
        const std::size_t at = record.line.find(';', from);
        fields.push_back(record.line.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
      }
      if (fields.size() != mode.innField + 1 || fields.back() != *record.innField ||
          fields.back().data() != record.innField->data()) {
        seen.wrongInn.emplace_back(record.line);
      }
    }
    seen.records.push_back(
        {std::string(record.tabFree), std::string(record.operatorName), std::string(record.line), record.named});
  }
};

// The text fed to the reader in pieces of `size` bytes, each in a heap block of its exact
// size.
template <class Reader>
Seen Fed(Reader& reader, std::string_view text, std::size_t size, simd::Path path) {
  std::vector<std::string> pieces;
  for (std::size_t pos = 0; pos < text.size(); pos += size) pieces.emplace_back(text.substr(pos, size));
  conversion::RecordScanner scanner(path);
  for (const std::string& piece : pieces) {
    if (!scanner.Feed(piece, reader)) break;
  }
  scanner.Finish(reader);
  reader.seen.lines = scanner.lines();
  return reader.seen;
}

Seen Scanned(std::string_view text, std::size_t size, simd::Path path, conversion::ScanMode mode = {}) {
  TestReader reader{mode, testing_support::ReferenceSplit(text)};
  return Fed(reader, text, size, path);
}

// Registry-like lines of four to eight fields with every byte the scan looks for, UTF-8
// letters and what is not one of them, at every offset within a block.
std::string Hostile(unsigned seed) {
  std::mt19937 random(seed);
  const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  static const std::vector<std::string> kRare = {
      "\t",       "\r",           "\n",       ";",        " ",        "x",        "\0"s,
      "\xD0\x90", "\xD0\xBF",     "\xD1\x80", "\xD1\x8F",  // А п р я
      "\xD1\x91", "\xE4\xB8\xAD", "\xD0",     "\xD1",     "\xD0\x8F", "\xD0\xC0", "\xD1\x90",
      "\x80",     "\xBF",         "\xCC",     "\xD0\x81", "\xD0\x80", "\xD1\x92", "\xC2\xAB",
      "\xC2\xBB", "\xC2\xAA",     "\xC2\xAC", "\xC2",     "\xC2\xC2",
  };
  static const std::vector<std::string> kLetters = {"a",        "\xD0\x96", "\xD1\x8F",
                                                    "\xD0\xB0", "\xD0\x81", "\xC2\xAB"};  // a Ж я а Ё «
  std::string text;
  const std::size_t lines = 1 + below(60);
  for (std::size_t i = 0; i < lines; ++i) {
    std::string name = std::string(below(3), ' ') + "Op";
    for (std::size_t k = below(50); k > 0; --k) name += kLetters[below(kLetters.size())];
    std::string line = "9" + std::string(below(70), 'a') + ";0;1;2;" + name + ";Region";
    for (std::size_t k = below(4); k > 0; --k) line += ";Extra";
    line.erase(0, below(3) == 0 ? line.find(';') + 1 : 0);  // one field fewer
    if (below(3) == 0) line += ";";
    const std::size_t changes = below(4);
    for (std::size_t k = 0; k < changes; ++k) {
      const std::string& c = kRare[below(kRare.size())];
      if (c == "\0"s && below(4) != 0) continue;  // NUL, which ends the text, stays rare
      line.insert(below(line.size() + 1), c);
    }
    static const std::vector<std::string> kBreaks = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
    text += line + kBreaks[below(kBreaks.size())];
  }
  if (below(2) == 0) text.pop_back();
  return text;
}

// Each test once per path; one the processor lacks is skipped, and says so.
class Scan : public testing::TestWithParam<simd::Path> {
 protected:
  void SetUp() override {
    if (GetParam() > simd::WidestPath()) GTEST_SKIP() << "the processor lacks " << simd::PathName(GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(EveryPath, Scan, testing::ValuesIn(simd::kPaths),
                         [](const testing::TestParamInfo<simd::Path>& info) {
                           return std::string(simd::PathName(info.param));
                         });

TEST_P(Scan, every_mode_reads_as_the_rules) {
  const simd::Path path = GetParam();
  std::vector<std::string> texts = {
      "",
      "\0"s,
      "DEF",
      "DEF\r",
      "DEF\r\n",
      "\r\n1;2;3;4;5;6",
      "x\n\0a;b;c;d;e;f\n"s,
      "h\r\n;;;;;;\r\n;;;;;;;\r\n\t;;;;;;\r\n;;;;;\t;\r\n;;;;;\0"s,
      "DEF\r\n\nxy\r\n\n1;2;3;4;5;6\r\n\n",
      "h\n1;2;3;4;5;6;7\n1;2;3;4;5;;7\n1;2;3;4;5;\t;7\n1;2;3;4;\xD0\x96;6\xD0\n1;2;3;4;5;6;\xD0",
      "h\n1;2;3;4;\xD0\xBF\xD0\xB0;6\n1;2;3;4;\xD0\x90x;6\n1;2;3;4;\xD1\x8F;6\n",
      "h\n1;2;3;4;\xC2\xAB\xD0\x81\xC2\xBB;6\n1;2;3;4;\xC2\xAA;6\n1;2;3;4;\xD1\x91;\xC2\n"};
  // Lines of many blocks: their separators and letters far from their starts.
  std::string longName;
  for (int i = 0; i < 300; ++i) longName += "\xD0\x96";  // Ж
  texts.push_back("h\n1;2;3;" + std::string(300, 'a') + ";" + longName + ";6;" + std::string(200, 'x') + "\n1;2;3;4;" +
                  longName + "\xD0;6\n");
  for (unsigned seed = 1; seed <= 150; ++seed) texts.push_back(Hostile(seed));
  // Names wanted only behind codes 0 to 32, or beginning with the byte D0, or in plain text
  // with the letter п (EF in Windows-1251) or «: most of Hostile's are not, nor the empty ones.
  bool nameStarts[256] = {};
  for (int b = 0; b <= 0x20; ++b) nameStarts[b] = true;
  nameStarts[0xD0] = true;
  nameStarts[0xEF] = true;
  nameStarts[0xAB] = true;  // «
  for (const conversion::ScanMode mode :
       {conversion::ScanMode{false, false}, conversion::ScanMode{true, false}, conversion::ScanMode{false, true},
        conversion::ScanMode{true, true}, conversion::ScanMode{false, false, nameStarts},
        conversion::ScanMode{true, true, nameStarts},
        conversion::ScanMode{
            .firstSixFields = true, .plainText = true, .nameStarts = nameStarts, .keepUnnamed = true, .innField = 6},
        conversion::ScanMode{.firstSixFields = true, .nameStarts = nameStarts, .keepUnnamed = true, .innField = 6}}) {
    for (const std::string& text : texts) {
      const Seen expected = Expected(text, mode);
      for (std::size_t size : {1, 2, 3, 7, 63, 64, 65, 200, 1 << 20}) {
        ASSERT_EQ(Scanned(text, size, path, mode), expected)
            << simd::PathName(path) << ", first six fields " << mode.firstSixFields << ", plain text " << mode.plainText
            << ", names filtered " << (mode.nameStarts != nullptr) << ", unnamed kept " << mode.keepUnnamed
            << ", pieces of " << size << ": " << testing::PrintToString(text);
      }
    }
  }
}

TEST_P(Scan, a_full_batch_resumes_at_the_next_line) {
  std::string text = "DEF\r\n";
  for (std::size_t i = 0; i < 3 * conversion::kScanBatchLines + 5; ++i)
    text += "1;2;3;4;op" + std::to_string(i) + ";6\r\n";
  EXPECT_EQ(Scanned(text, 1 << 20, GetParam()), Expected(text, {}));
}

}  // namespace

TEST_P(Scan, the_taxpayer_number_of_plain_lines_comes_with_them) {
  // Today's shape: eight fields, the number last; lines within one block and across five.
  std::string text = "DEF;a;b;c;d;e;f;INN\n";
  for (std::size_t i = 0; i < 40; ++i) {
    const std::string region = std::string(i * 3, 'r') + "\xD0\x9E\xD0\xB1\xD0\xBB";  // "Обл"
    text += "900;0000000;0061999;62000;\xD0\x9E\xD0\x9E\xD0\x9E " + std::to_string(i) + ";" + region + ";" + region +
            ";77" + std::to_string(10000000 + i) + "\n";
  }
  conversion::ScanMode mode{.firstSixFields = true, .plainText = true, .keepUnnamed = true, .innField = 7};
  TestReader reader{mode, testing_support::ReferenceSplit(text)};
  conversion::RecordScanner scanner(GetParam());
  scanner.Feed(text, reader);
  scanner.Finish(reader);
  EXPECT_TRUE(reader.seen.wrongInn.empty());
  EXPECT_EQ(reader.seen.records.size(), 40u);
  // Every path finds the number from its masks, across blocks as within one.
  EXPECT_EQ(reader.seen.innFound, 40u);
}
