// The sixteen-byte paths of the conversion against a plain reference, on generated texts
// long enough to reach them: letters across block ends, rarer characters and faults at every
// offset.

#include "text/utf8_to_cp1251_ssse3.h"

#include <gtest/gtest.h>

#include <random>

#include "support/reference_conversion.h"
#include "text/cp1251.h"

namespace {

using testing_support::ReferenceCharacters;

// Pieces of text: mostly ASCII and А..я, now and then a rarer character of the code page,
// one it lacks, or a malformed byte.
std::string GeneratedText(std::mt19937& random, std::size_t pieces, bool faults) {
  static const std::vector<std::string> kCommon = {
      "900;0000000;", "ПАО ", "\"МЕГАФОН\"", "Т2", "Мобайл", "область", "я", "А", "р", " ", ";", "7707"};
  static const std::vector<std::string> kRare = {"Ёё", "«", "»", "№", "€", "\xC2\x98", "\xC2\xA0", "Ґ", "ў"};
  static const std::vector<std::string> kFaults = {"中",   "🙂", "\xD0\x80", "\xD1\xA0",
                                                   "\xCC", "\xD0", "\x80",     "\xC0\x80"};
  const auto pick = [&](const std::vector<std::string>& v) { return v[random() % v.size()]; };
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) {
    const unsigned roll = random() % 100;
    text += roll < 4 ? pick(kRare) : roll < 5 && faults ? pick(kFaults) : pick(kCommon);
  }
  return text;
}

TEST(Utf8ToCp1251Ssse3, conversion_matches_the_reference) {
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

}  // namespace
