// The sixteen-byte paths of the conversion and of the plain-text scan against plain
// references, on generated texts long enough to reach them: letters across block ends,
// rarer characters and faults at every offset.

#include "text/cyrillic_blocks.h"

#include <gtest/gtest.h>

#include <random>

#include "support/reference_conversion.h"
#include "text/cp1251.h"

namespace {

using testing_support::ReferenceCharacters;

// Pieces of text: mostly ASCII and А..я, now and then a rarer character of the code page,
// one it lacks, or a malformed byte.
std::string GeneratedText(std::mt19937& random, std::size_t pieces, bool faults) {
  static const std::vector<std::string> kCommon = {"900;0000000;", "ПАО ", "\"МЕГАФОН\"", "Т2", "Мобайл",
                                                   "область", "я", "А", "р", " ", ";", "7707"};
  static const std::vector<std::string> kRare = {"Ёё", "«", "»", "№", "€", "\xC2\x98", "\xC2\xA0", "Ґ", "ў"};
  static const std::vector<std::string> kFaults = {"中", "🙂", "\xD0\x80", "\xD1\xA0", "\xCC", "\xD0", "\x80", "\xC0\x80"};
  const auto pick = [&](const std::vector<std::string>& v) { return v[random() % v.size()]; };
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) {
    const unsigned roll = random() % 100;
    text += roll < 4 ? pick(kRare) : roll < 5 && faults ? pick(kFaults) : pick(kCommon);
  }
  return text;
}

TEST(CyrillicBlocks, conversion_matches_the_reference) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = GeneratedText(random, random() % 24, round % 2 == 0);
    std::vector<char> out(text.size());  // its exact room, so that AddressSanitizer sees a write past it
    const text::Utf8ToCp1251Outcome outcome = text::ConvertUtf8ToCp1251(text, out.data());
    const ReferenceCharacters expected = testing_support::ReferenceUtf8ToCp1251(text);
    ASSERT_EQ(static_cast<int>(outcome.status), static_cast<int>(expected.status)) << text;
    ASSERT_EQ(outcome.character, expected.character) << text;
    ASSERT_EQ(std::string(out.data(), outcome.size), expected.text) << text;
  }
}

// Plain text by its definition: ASCII and the letters А..я, nothing else.
bool IsPlain(std::string_view s) {
  const ReferenceCharacters converted = testing_support::ReferenceUtf8ToCp1251(s);
  if (converted.status != ReferenceCharacters::Converted) return false;
  const std::string letters = text::Cp1251ToUtf8(std::string(converted.text));
  for (std::size_t i = 0; i < converted.text.size(); ++i) {
    if (static_cast<unsigned char>(converted.text[i]) >= 0x80 && static_cast<unsigned char>(converted.text[i]) < 0xC0) {
      return false;
    }
  }
  return true;
}

TEST(CyrillicBlocks, odd_blocks_cover_every_line_that_is_not_plain) {
  std::mt19937 random(11);
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // begin, end
    for (std::size_t n = random() % 12; n > 0; --n) {
      const std::size_t begin = text.size();
      text += GeneratedText(random, random() % 12, random() % 3 == 0);
      lines.emplace_back(begin, text.size());
      text += "\n";
    }
    std::vector<std::size_t> odd;
    const bool letters = text::ScanPlainText(text, odd, text.size() + 1);
    if (IsPlain(text)) {
      ASSERT_TRUE(odd.empty()) << text;
      ASSERT_EQ(letters, text.find_first_of(std::string("\xD0\xD1", 2)) != std::string::npos) << text;
    } else {
      ASSERT_FALSE(odd.empty()) << text;
    }
    for (std::size_t i = 1; i < odd.size(); ++i) ASSERT_LE(odd[i - 1], odd[i]);
    for (const auto& [begin, end] : lines) {
      // The byte behind a line tells whether its last byte, a lead, begins a letter.
      const bool touched = std::any_of(odd.begin(), odd.end(), [&](std::size_t o) {
        return o <= end && begin < o + 16;  // a text of fewer than sixteen bytes is one block
      });
      if (!touched) {
        ASSERT_TRUE(IsPlain(std::string_view(text).substr(begin, end - begin))) << text;
      }
    }
  }
}

TEST(CyrillicBlocks, scan_stops_at_the_most_odd_blocks) {
  const std::string windows1251 = text::Utf8ToCp1251(std::string(200, 'x') + "Мобильные ТелеСистемы, Москва и область").value();
  const std::string text = windows1251 + windows1251 + windows1251;
  std::vector<std::size_t> all;
  text::ScanPlainText(text, all, text.size());
  ASSERT_GT(all.size(), 8u);
  std::vector<std::size_t> odd;
  text::ScanPlainText(text, odd, 3);
  ASSERT_GE(odd.size(), 3u);
  ASSERT_LT(odd.size(), all.size());
  EXPECT_EQ(odd, std::vector<std::size_t>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(odd.size())));
}

}  // namespace
