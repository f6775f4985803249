/*
 * Checks how binding lines become a name-to-ID map: the first "=" splits a line, case is ignored,
 * and spaces and quotes count.
 */
#include "conversion/binding_map.h"

#include <gtest/gtest.h>

namespace {

using conversion::BindingMap;

std::string IdOf(BindingMap& map, std::string_view name) {
  const conversion::Binding* b = map.Find(name);
  return b ? b->providerId : "<none>";
}

TEST(BindingMap, look_up) {
  BindingMap map({
      "\xCE\xC0\xCE \"\xCC\xE5\xE3\xE0\xD4\xEE\xED\"=453315258",  // ОАО "МегаФон"
      "Beeline=1=2",
      "Empty=",
      " Blank=7",
      "NoEquals",
      "",
      "=99",
  });
  EXPECT_EQ(IdOf(map, "\xCE\xC0\xCE \"\xCC\xE5\xE3\xE0\xD4\xEE\xED\""), "453315258");
  EXPECT_EQ(IdOf(map, "\xEE\xe0\xee \"\xEC\xC5\xC3\xC0\xF4\xCE\xCD\""), "453315258");  // оао "мЕГАфОН"
  EXPECT_EQ(IdOf(map, "\xCE\xC0\xCE \xCC\xE5\xE3\xE0\xD4\xEE\xED"), "<none>");  // quotes must agree
  EXPECT_EQ(IdOf(map, "BEELINE"), "1=2");
  EXPECT_EQ(IdOf(map, "Beeline=1"), "<none>");
  EXPECT_EQ(IdOf(map, "empty"), "");
  EXPECT_EQ(IdOf(map, "Blank"), "<none>");
  EXPECT_EQ(IdOf(map, " Blank"), "7");
  EXPECT_EQ(IdOf(map, "NoEquals"), "<none>");
  EXPECT_EQ(IdOf(map, ""), "99");
}

TEST(BindingMap, last_equal_name_wins) {
  // The last line gives both spelling and ID, but the entry keeps the place of the first, ahead of
  // Other.
  BindingMap map({"mts=1", "Other=5", "MTS=2", "Mts=3"});
  EXPECT_EQ(IdOf(map, "mTs"), "3");
  ASSERT_EQ(map.bindings().size(), 2u);
  EXPECT_EQ(map.bindings()[0].name, "Mts");
  EXPECT_EQ(map.bindings()[0].providerId, "3");
  EXPECT_EQ(map.bindings()[1].name, "Other");
}

TEST(BindingMap, cyrillic_case_pairs_beyond_russian) {
  // These pairs lie 0x10 or 1 apart, not 0x20 as ж and Ж do.
  BindingMap map({"\xB8\xE6 \xB3\x9A=1"});  // ёж іљ
  EXPECT_EQ(IdOf(map, "\xA8\xC6 \xB2\x8A"), "1");  // ЁЖ ІЉ
  EXPECT_EQ(IdOf(map, "\xE5\xE6 \xB3\x9A"), "<none>");  // е is not ё
}

}  // namespace
