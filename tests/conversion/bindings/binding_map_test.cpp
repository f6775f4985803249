#include "conversion/bindings/binding_map.h"

#include "conversion/bindings/binding_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

using conversion::BindingMap;

std::string IdOf(BindingMap& map, std::string_view name) {
  const conversion::Binding* b = map.Find(name);
  return b ? b->providerId : "<none>";
}

TEST(BindingMap, look_up) {
  BindingMap map({
      "\xCE\xC0\xCE \"\xCC\xE5\xE3\xE0\xD4\xEE\xED\"=453315258",  // ОАО "МегаФон"
      "Beeline=1=2", "Empty=", " Blank\t =  7 ", "NoEquals", "", "=99",
      "Beeline=  ",  // no ID: the line before keeps its word
  });
  EXPECT_EQ(IdOf(map, "\xCE\xC0\xCE \"\xCC\xE5\xE3\xE0\xD4\xEE\xED\""), "453315258");
  EXPECT_EQ(IdOf(map, "\xEE\xe0\xee \"\xEC\xC5\xC3\xC0\xF4\xCE\xCD\""), "453315258");  // оао "мЕГАфОН"
  EXPECT_EQ(IdOf(map, "\xCE\xC0\xCE \xCC\xE5\xE3\xE0\xD4\xEE\xED"), "<none>");         // quotes must agree
  EXPECT_EQ(IdOf(map, "BEELINE"), "1=2");
  EXPECT_EQ(IdOf(map, "Beeline=1"), "<none>");
  EXPECT_EQ(IdOf(map, "empty"), "<none>");
  EXPECT_EQ(IdOf(map, "Blank"), "7");  // the name, the "=" and the ID trimmed
  EXPECT_EQ(IdOf(map, " Blank"), "<none>");
  EXPECT_EQ(IdOf(map, "NoEquals"), "<none>");
  EXPECT_EQ(IdOf(map, ""), "99");
  EXPECT_EQ(map.withoutId(), 2u);
  EXPECT_EQ(map.bindings()[2].name, "Blank");
}

TEST(BindingMap, reading_a_line) {
  const struct {
    std::string_view line;
    std::optional<std::pair<std::string_view, std::string_view>> read;
  } kCases[] = {
      {"A=1", std::pair{"A", "1"}},
      {" \t A \x1F= 1 2 ", std::pair{"A", "1 2"}},  // blanks inside the ID stay
      {"A=\t1", std::pair{"A", "\t1"}},             // a tab is no blank: ForbiddenInId refuses it
      {"A= ", std::pair{"A", ""}},
      {"=1", std::pair{"", "1"}},
      {"A=1=2", std::pair{"A", "1=2"}},
      {"A", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : kCases) {
    const std::optional<conversion::BindingLine> read = conversion::ReadBindingLine(c.line);
    ASSERT_EQ(read.has_value(), c.read.has_value()) << c.line;
    if (read) {
      EXPECT_EQ(read->name, c.read->first) << c.line;
      EXPECT_EQ(read->providerId, c.read->second) << c.line;
    }
  }
  const struct {
    std::string_view id;
    std::size_t at;
  } kIds[] = {
      {"540792152", std::string_view::npos},
      {"abc; x", 3},
      {"1\t2", 1},
      {"1\x7F", 1},
      {"1\x01", 1},
      {"1=2", std::string_view::npos},
      {"\xC0\xFF", std::string_view::npos},
  };
  for (const auto& c : kIds) EXPECT_EQ(conversion::ForbiddenInId(c.id), c.at) << c.id;
}

TEST(BindingMap, last_equal_name_wins) {
  BindingMap map({"mts=1", "Other=5", "MTS=2", "Mts=3"});
  EXPECT_EQ(IdOf(map, "mTs"), "3");
  ASSERT_EQ(map.bindings().size(), 2u);
  EXPECT_EQ(map.bindings()[0].name, "Mts");
  EXPECT_EQ(map.bindings()[0].providerId, "3");
  EXPECT_EQ(map.bindings()[1].name, "Other");
}

TEST(BindingMap, cyrillic_case_pairs_beyond_russian) {
  BindingMap map({"\xB8\xE6 \xB3\x9A=1"});              // ёж іљ
  EXPECT_EQ(IdOf(map, "\xA8\xC6 \xB2\x8A"), "1");       // ЁЖ ІЉ
  EXPECT_EQ(IdOf(map, "\xE5\xE6 \xB3\x9A"), "<none>");  // е is not ё
}

TEST(BindingMap, names_that_stand_for_a_taxpayer_number) {
  const struct {
    std::string_view name;
    std::string_view inn;
  } kCases[] = {
      {"\xC8\xCD\xCD 7740000076", "7740000076"},        // ИНН
      {"\xE8\xED\xCD   770704938800", "770704938800"},  // инН, blanks, twelve digits
      {"\xC8\xCD\xCD"
       "7740000076",
       ""},                              // no blank
      {"\xC8\xCD\xCD 774000007", ""},    // nine digits
      {"\xC8\xCD\xCD 77400000761", ""},  // eleven
      {"\xC8\xCD\xCD 7740000076 ", ""},  // a binding line's name comes trimmed
      {" \xC8\xCD\xCD 7740000076", ""},
      {"\xC8\xCD\xCD\t7740000076", ""},
      {"\xC8\xCD\xCD 77400x0076", ""},
      {"INN 7740000076", "7740000076"},  // as English texts write it
      {"inn  770704938800", "770704938800"},
      {"INN7740000076", ""},
      {"IHH 7740000076", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(conversion::BoundInn(c.name), c.inn) << c.name;

  // Of a name binding and a number binding, the later line; of equal numbers the last.
  BindingMap map({"\xC8\xCD\xCD 7740000076=1", "MTS=2", "\xE8\xED\xED 7740000076=3", "\xC8\xCD\xCD  7707049388 =4"});
  conversion::Binding* byInn = map.FindInn("7740000076");
  ASSERT_NE(byInn, nullptr);
  EXPECT_EQ(byInn->providerId, "3");
  EXPECT_EQ(BindingMap::Later(map.Find("mts"), byInn), byInn);
  EXPECT_EQ(map.FindInn("7707049388")->providerId, "4");
  EXPECT_EQ(map.FindInn("770704938"), nullptr);
  EXPECT_EQ(BindingMap::Later(nullptr, nullptr), nullptr);
}

// The binding that keeps a record: its name's or its number's, the later line's; a name left
// unset is one already known to be unbound.
TEST(BindingMap, keeper_of_a_record) {
  BindingMap map({"\xC8\xCD\xCD 7740000076=1", "MTS=2", "\xC8\xCD\xCD 7707049388=4"});
  const struct {
    std::optional<std::string_view> name;
    std::string_view inn;
    std::optional<std::string_view> id;  // unset: no binding keeps it
  } kCases[] = {
      {"mts", "7740000076", "2"},       {std::nullopt, "7740000076", "1"}, {"mts", "", "2"},
      {"mts", "7707049388", "4"},       {"other", "7707049388", "4"},      {"other", "1234567890", std::nullopt},
      {std::nullopt, "", std::nullopt},
  };
  for (const auto& c : kCases) {
    const conversion::Binding* keeper = map.KeeperOf(c.name, c.inn);
    EXPECT_EQ(keeper ? std::optional<std::string_view>(keeper->providerId) : std::nullopt, c.id)
        << c.name.value_or("(unset)") << " " << c.inn;
  }
}

}  // namespace
