/*
 * Checks that a character is shown between guillemets when it can be seen, and otherwise by its
 * number in at least four hexadecimal digits, as controls, spaces and direction marks are.
 */
#include "text/shown_character.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownCharacter, visible_in_guillemets_the_rest_by_number) {
  const struct {
    char32_t c;
    const char* shown;
  } kCases[] = {
      {U'x', "«x»"},
      {U'Ж', "«Ж»"},
      {U'\U0001F642', "«\U0001F642»"},
      {U' ', "U+0020"},
      {U'\x01', "U+0001"},
      {U'\x7F', "U+007F"},
      {U'\x85', "U+0085"},
      {U'\u200B', "U+200B"},
      {U'\u202E', "U+202E"},
      {U'\u2066', "U+2066"},
      {U'\uFE0F', "U+FE0F"},
      {U'\uFEFF', "U+FEFF"},
      {U'\U000E0001', "U+E0001"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(text::ShownCharacter(c.c), c.shown) << static_cast<unsigned>(c.c);
    // ShowsNothing must agree with the form chosen: an expected text beginning with U is the
    // number form.
    EXPECT_EQ(text::ShowsNothing(c.c), c.shown[0] == 'U') << static_cast<unsigned>(c.c);
  }
}

}  // namespace
