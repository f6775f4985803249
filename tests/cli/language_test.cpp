/*
 * A table checks that the language comes from the part of a locale name before any territory,
 * encoding or modifier.
 */
#include "cli/language.h"

#include <gtest/gtest.h>

namespace {

// The part must be "ru" as a whole: rue_UA only begins with it and de_RU has it as the territory,
// so both give English, as does an empty name.
TEST(Language, of_locale_names) {
  const struct {
    const char* name;
    cli::Language language;
  } kCases[] = {
      {"ru_RU.UTF-8", cli::Language::Russian}, {"ru_UA.KOI8-U", cli::Language::Russian},
      {"ru", cli::Language::Russian},          {"ru-RU", cli::Language::Russian},
      {"ru@euro", cli::Language::Russian},     {"ru.UTF-8", cli::Language::Russian},
      {"en_US.UTF-8", cli::Language::English}, {"C", cli::Language::English},
      {"C.UTF-8", cli::Language::English},     {"POSIX", cli::Language::English},
      {"rue_UA", cli::Language::English},      {"", cli::Language::English},
      {"de_RU.UTF-8", cli::Language::English},
  };
  for (const auto& c : kCases) EXPECT_EQ(cli::LanguageOfLocale(c.name), c.language) << c.name;
}

}  // namespace
