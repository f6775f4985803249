/*
 * Checks that text::Filled puts a letter's value wherever its % mark stands, and leaves alone a
 * mark without a value, such as %z, and a lone % at the end.
 */
#include "text/filled.h"

#include <gtest/gtest.h>

namespace {

TEST(Filled, each_named_mark_once_from_the_left) {
  const struct {
    const char* phrase;
    const char* filled;
  } kCases[] = {
      {"ID %i: %a added, %r removed", "ID 7: 10 added, %a removed"},  // a value is never read for marks
      {"%a and %a", "10 and 10"},
      {"%z stays, so does a last %", "%z stays, so does a last %"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(text::Filled(c.phrase, {{'i', "7"}, {'a', "10"}, {'r', "%a"}}), c.filled) << c.phrase;
  }
}

}  // namespace
