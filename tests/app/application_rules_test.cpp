/*
 * Tables of cases fix two rules for texts of the application: the title made from the executable's
 * path, and the full stop put behind an error message.
 */
#include "app/application_rules.h"

#include <gtest/gtest.h>

namespace {

// The name runs from the last backslash to its own first dot, so my.conv.exe gives "my" and
// .hidden.exe nothing, while the dot in the folder x.y does not count. The first letter stays as
// written and the rest is lowered: dEF gives "def".
TEST(ApplicationRules, title_from_the_executable_name) {
  const struct {
    const char* path;
    const char* title;
  } kCases[] = {
      {"C:\\Program Files\\Convert.EXE", "Convert"},
      {"C:\\CONVERT.EXE", "Convert"},
      {"D:\\tools\\my.conv.exe", "my"},
      {"dEF.exe", "def"},
      {"C:\\x.y\\DefCodes.exe", "Defcodes"},
      {"C:\\apps\\NoExtension", "Noextension"},
      {"\\\\server\\share\\.hidden.exe", ""},
      {"C:\\Программы\\КОНВЕРТЕР.exe", "Конвертер"},  // Cyrillic capitals lowered too
      {"C:\\ЁЛКА.exe", "Ёлка"},
      {"C:\\a\\Über€.exe", "Über€"},  // ü is not in the code page: kept
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(app::ApplicationTitle(c.path), c.title) << c.path;
}

// The last character is measured against the full stop, 0x2E: "?" (0x3F), ":" (0x3A) and "]"
// (0x5D) lie above it and get one, while "!", ")", the quotation mark, the comma and the hyphen
// lie below and get none. An empty message stays empty.
TEST(ApplicationRules, error_box_text_full_stop_after_characters_above_it) {
  const struct {
    const char* message;
    const char* shown;
  } kCases[] = {
      {"Файл не найден: C:\\x", "Файл не найден: C:\\x."},  // a letter
      {"Cannot open file \"C:\\a.csv\". Access denied", "Cannot open file \"C:\\a.csv\". Access denied."},
      {"code 5", "code 5."},  // a digit
      {"Нет данных для сохранения в результирующий файл!", "Нет данных для сохранения в результирующий файл!"},
      {"Done.", "Done."},
      {"Why?", "Why?."},
      {"key:", "key:."},
      {"list]", "list]."},
      {"list)", "list)"},
      {"name \"x\"", "name \"x\""},
      {"a-", "a-"},
      {"a,", "a,"},
      {"trailing ", "trailing "},
      {"line\n", "line\n"},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(app::ErrorBoxText(c.message), c.shown) << c.message;
}

}  // namespace
