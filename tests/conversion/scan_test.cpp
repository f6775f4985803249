// RecordScanner on every scan path this processor has, against the line splitting and record
// rules read step by step (ReferenceSplit, then ReadRecord on each line).

#include "conversion/scan.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "support/reference_conversion.h"

using namespace std::string_literals;

namespace {

// Each text is read twice, by Expected through the step-by-step reference rules and by Scanned
// through RecordScanner, and the two Seen values are compared whole. Equality covers the line
// count, the header and the records in order, so a lost, repeated or reordered line fails. The
// tests vary the scan path, and the first also varies the piece size, over fixed edge cases and
// the seeded random texts of Hostile.
struct Seen {
  std::size_t lines = 0;
  std::vector<std::string> header;  // at most one
  std::vector<std::pair<std::string, std::string>> records;  // tab-free line, operator name
  bool operator==(const Seen&) const = default;
};

Seen Expected(std::string_view text) {
  Seen seen;
  std::string scratch;
  for (const std::string& line : testing_support::ReferenceSplit(text)) {
    // The count takes in the header and lines that yield no record, as scanner.lines() must too.
    if (seen.lines++ == 0) {
      seen.header.push_back(line);
      continue;
    }
    const conversion::Record record = conversion::ReadRecord(line, scratch);
    // Copied into the result before the next line reuses scratch.
    if (record.operatorName) seen.records.emplace_back(record.tabFree, *record.operatorName);
  }
  return seen;
}

// The text fed in pieces of `size` bytes, each in a heap block of its exact size.
Seen Scanned(std::string_view text, std::size_t size, conversion::ScanPath path) {
  Seen seen;
  conversion::RecordScanner scanner(path);
  // Appending, not assigning, lets a second header call show as an extra element.
  const auto onHeader = [&](std::string_view line) { seen.header.emplace_back(line); };
  const auto onRecord = [&](const conversion::Record& r) {
    seen.records.emplace_back(r.tabFree, *r.operatorName);
  };
  for (std::size_t pos = 0; pos < text.size(); pos += size) {
    const std::string piece(text.substr(pos, size));
    // A false return ends the feeding, but Finish still runs, and lines() is read only after it.
    if (!scanner.Feed(piece, onHeader, onRecord)) break;
  }
  scanner.Finish(onHeader, onRecord);
  seen.lines = scanner.lines();
  return seen;
}

// Registry-like lines with every byte the scan looks for, at every offset within a block.
std::string Hostile(unsigned seed) {
  std::mt19937 random(seed);
  const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  static const std::string kRare = "\t\r\n;\0 x"s;
  std::string text;
  const std::size_t lines = 1 + below(60);
  for (std::size_t i = 0; i < lines; ++i) {
    // The two runs, up to 69 and 89 letters, shift the separators across block boundaries.
    std::string line = "9" + std::string(below(70), 'a') + ";0;1;" + std::string(below(3), ' ') + "Op" +
                       std::string(below(90), 'b') + ";Region";
    if (below(3) == 0) line += ";";
    const std::size_t changes = below(4);
    for (std::size_t k = 0; k < changes; ++k) {
      // NUL comes up with chance 1/8 + 7/8 * 1/6, about 27%; the next line keeps a quarter of
      // those, about 7% of draws.
      const char c = below(8) == 0 ? '\0' : kRare[below(kRare.size() - 1)];
      if (c == '\0' && below(4) != 0) continue;  // NUL, which ends the text, stays rare
      line.insert(below(line.size() + 1), 1, c);
    }
    static const std::vector<std::string> kBreaks = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
    text += line + kBreaks[below(kBreaks.size())];
  }
  // Leaves the last line without its break, or cuts "\r\n" to a lone "\r".
  if (below(2) == 0) text.pop_back();
  return text;
}

TEST(Scan, every_path_reads_as_the_rules) {
  std::vector<std::string> texts = {"", "\0"s, "DEF", "DEF\r", "DEF\r\n", "\r\n1;2;3;4;5;6", "x\n\0a;b;c;d;e;f\n"s,
                                    "h\r\n;;;;;;\r\n;;;;;;;\r\n\t;;;;;;\r\n;;;;;\t;\r\n;;;;;\0"s};
  for (unsigned seed = 1; seed <= 150; ++seed) texts.push_back(Hostile(seed));
  std::cout << "widest scan path: " << conversion::ScanPathName(conversion::WidestScanPath()) << ", default "
            << conversion::ScanPathName(conversion::DefaultScanPath()) << "\n";
  for (conversion::ScanPath path : {conversion::ScanPath::Portable, conversion::ScanPath::Sse2,
                                    conversion::ScanPath::Avx2, conversion::ScanPath::Avx512}) {
    // Relies on ScanPath values rising with width.
    if (path > conversion::WidestScanPath()) continue;
    for (const std::string& text : texts) {
      const Seen expected = Expected(text);
      // Size 1 splits each "\r\n" between two Feed calls; 1 << 20 passes each text whole.
      for (std::size_t size : {1, 2, 7, 63, 64, 65, 200, 1 << 20}) {
        ASSERT_EQ(Scanned(text, size, path), expected)
            << conversion::ScanPathName(path) << ", pieces of " << size << ": " << testing::PrintToString(text);
      }
    }
  }
}

TEST(Scan, a_full_batch_resumes_at_the_next_line) {
  std::string text = "DEF\r\n";
  // Three full batches and five lines over; numbered operators make a skipped or repeated line
  // visible.
  for (std::size_t i = 0; i < 3 * conversion::kScanBatchLines + 5; ++i) text += "1;2;3;4;op" + std::to_string(i) + ";6\r\n";
  for (conversion::ScanPath path : {conversion::ScanPath::Portable, conversion::WidestScanPath()}) {
    EXPECT_EQ(Scanned(text, 1 << 20, path), Expected(text)) << conversion::ScanPathName(path);
  }
}

}  // namespace
