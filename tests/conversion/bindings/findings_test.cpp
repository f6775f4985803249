// Bindings by taxpayer number beside name bindings, and what a result lacks of them.

#include "conversion/bindings/findings.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "conversion/run.h"
#include "support/memory_file_system.h"
#include "support/registry_text.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Cp1251;

// Today's shape: МТС under three spellings of two names with one number, МегаФон with
// another, then filler of a third.
std::string TodaysRegistry() {
  std::string text =
      "\xEF\xBB\xBF"
      "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН\n";
  for (const char* record : {
           "900;0000000;0000099;100;ПАО \"МТС\";Москва;Москва;7740000076",
           "901;0000000;0000099;100;ПАО \"МОБИЛЬНЫЕ ТЕЛЕСИСТЕМЫ\";Москва;Москва;7740000076",
           "902;0000000;0000099;100;ПАО \"МТС\";Тверь;Тверь;7740000076",
           "903;0000000;0000099;100;ПАО \"МЕГАФОН\";Тверь;Тверь; 7812014560",
           "904;0000000;0000099;100;ПАО \"мтс\";Тверь;Тверь;7740000076",
           "905;0000000;0000099;100;ПАО \"МОБИЛЬНЫЕ ТЕЛЕСИСТЕМЫ\";Тверь;Тверь;7740000076",
       }) {
    text += record + std::string("\n");
  }
  for (int i = 7; i <= 4000; ++i) text += "999;0000000;0000099;100;ООО \"Заполнитель\";Регион;Регион;7700000000\n";
  return text;
}

struct Outcome {
  std::string ids;  // the provider ID of each kept record, in file order
  std::vector<std::string> findings;
};

Outcome Convert(const std::vector<std::string>& bindings) {
  testing_support::MemoryFileSystem fs;
  fs.Put("src.csv", TodaysRegistry());
  std::vector<std::string> lines;
  for (const std::string& b : bindings) lines.push_back(Cp1251(b));
  const conversion::Conversion conversion =
      conversion::ConvertRegistry("src.csv", lines, conversion::SourceFormat::Auto, fs);
  Outcome outcome;
  const std::string_view result = conversion.result.view();
  for (std::size_t end = result.find("\r\n"); end != std::string_view::npos; end = result.find("\r\n", end + 2)) {
    outcome.ids += result.substr(result.rfind(';', end) + 1, end - result.rfind(';', end) - 1);
  }
  for (const conversion::Finding& f : conversion.summary.findings)
    outcome.findings.push_back(conversion::DescribeFinding(f));
  return outcome;
}

TEST(Findings, bindings_by_number_and_by_name) {
  const struct {
    const char* name;
    std::vector<std::string> bindings;
    std::string ids;
    std::vector<std::string> findings;
  } kCases[] = {
      {"a name leaves the number's other names, case ignored in their count",
       {"ПАО \"МОБИЛЬНЫЕ ТЕЛЕСИСТЕМЫ\"=1", "ПАО \"МЕГАФОН\"=2"},
       "121",
       {"ПАО \"МОБИЛЬНЫЕ ТЕЛЕСИСТЕМЫ\": ещё 3 записи того же ИНН 7740000076 под именем ПАО \"МТС\" не привязаны"}},
      {"the number binds every name", {"инн 7740000076=5"}, "55555", {}},
      {"a later number line wins over a name",
       {"ПАО \"МТС\"=1", "ИНН 7740000076=5"},
       "55555",
       {"Привязка «ПАО \"МТС\"=1» не нашла ни одной записи"}},
      {"a later name line wins over the number", {"ИНН  7740000076=5", "пао \"мтс\"=1"}, "15115", {}},
      {"two names of one number, neither complete",
       {"ПАО \"МЕГАФОН\"=2", "Нет такого=3", "ПАО \"МОБИЛЬНЫЕ ТЕЛЕСИСТЕМЫ\"=1", "ПАО \"МТС\"=4"},
       "414241",
       {
           "Привязка «Нет такого=3» не нашла ни одной записи",
       }},
      // A bindings template with one ID filled keeps that operator alone, each record with
      // its ID, and says the lines without one once.
      {"lines without an ID bind nothing, and are counted",
       {"ИНН 7740000076=", "ИНН 7812014560=  ", "ИНН 7700000000=5", "ПАО \"МТС\"="},
       std::string(3994, '5'),
       {"3 строки привязок без ИД ничего не привязывают"}},
      {"blanks around the name, the \"=\" and the ID are trimmed; INN in Latin letters",
       {" ПАО \"МТС\" = 1 ", "INN 7812014560 =2", "ИНН 7740000076 =3"},
       "333233",
       {"Привязка «ПАО \"МТС\"=1» не нашла ни одной записи"}},
  };
  for (const auto& c : kCases) {
    const Outcome outcome = Convert(c.bindings);
    EXPECT_EQ(outcome.ids, c.ids) << c.name;
    EXPECT_EQ(outcome.findings, c.findings) << c.name;
  }
}

TEST(Findings, a_number_keeps_a_bounded_count_of_names_apart) {
  // One bound name and more unbound names of its number than are kept apart: the rest are
  // counted together, and the time stays linear in the records.
  std::string text =
      "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН\n"
      "900;0000000;0000009;10;Bound;x;y;7740000076\n";
  const std::size_t names = conversion::InnTally::kSpellings + 8;
  for (std::size_t i = 0; i < names; ++i)
    text += "901;0000000;0000009;10;Name" + std::to_string(i) + ";x;y;7740000076\n";
  for (std::size_t i = 0; i < 4000; ++i)
    text += "902;0000000;0000009;10;Other" + std::to_string(i) + ";x;y;7740000076\n";
  testing_support::MemoryFileSystem fs;
  fs.Put("src.csv", text);
  const conversion::Conversion conversion =
      conversion::ConvertRegistry("src.csv", {"Bound=1"}, conversion::SourceFormat::Auto, fs);
  const std::vector<conversion::Finding>& findings = conversion.summary.findings;
  ASSERT_EQ(findings.size(), conversion::InnTally::kSpellings + 1);
  EXPECT_EQ(conversion::DescribeFinding(findings.back()),
            "Bound: ещё 4008 записей того же ИНН 7740000076 под другими именами не привязаны");
}

struct Read {
  std::string result;
  std::vector<std::string> findings;
  std::vector<std::size_t> kept;
  bool operator==(const Read&) const = default;
};

Read ReadOf(const conversion::Conversion& conversion) {
  Read read{std::string(conversion.result.view()), {}, {}};
  for (const conversion::Finding& f : conversion.summary.findings)
    read.findings.push_back(conversion::DescribeFinding(f));
  for (const conversion::Binding& b : conversion.summary.bindings) read.kept.push_back(b.kept);
  return read;
}

Read ReadWith(testing_support::MemoryFileSystem& fs, const std::string& text,
              const std::vector<std::string>& bindings) {
  fs.Put("src.csv", text);
  return ReadOf(conversion::ConvertRegistry("src.csv", bindings, conversion::SourceFormat::Auto, fs));
}

// Today's shape with numbers under many spellings (more than a number keeps apart, some
// alike but for letter case), in random order, among lines read exactly (a tab, a character
// beyond plain text) and numbers with a blank before them.
std::string MixedRegistry(unsigned seed, std::size_t lines) {
  std::mt19937 random(seed);
  const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const std::vector<std::string> numbers = {"7740000076", "7812014560", "7713076301", "504700079620"};
  std::vector<std::vector<std::string>> names(numbers.size());
  for (std::size_t i = 0; i < conversion::InnTally::kSpellings + 6; ++i)
    names[0].push_back("ПАО \"МТС " + std::to_string(i) + "\"");
  names[0].push_back("пао \"мтс 1\"");
  names[1] = {"ПАО \"МЕГАФОН\"", "ПАО \"Мегафон\"", "ПАО \"МЕГАФОН\" "};
  names[2] = {"ПАО \"ВЫМПЕЛКОМ\"", "Вымпелком", "ВЫМПЕЛКОМ"};
  names[3] = {"ИП Иванов", "ИП ИВАНОВ"};
  std::string text =
      "\xEF\xBB\xBF"
      "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН\n";
  for (std::size_t line = 0; line < lines; ++line) {
    const std::size_t n = below(numbers.size());
    const std::string& name = names[n][below(names[n].size())];
    std::string inn = numbers[n];
    std::string region = "Москва";
    switch (below(40)) {
      case 0: region = "Мос\tква"; break;   // a tab: read exactly
      case 1: region = "Москва №1"; break;  // beyond plain text: read exactly
      case 2: inn = " " + inn; break;       // a blank before the number
      default: break;
    }
    text += "9" + std::to_string(line % 100) + ";0000000;0000099;100;" + name + ";" + region + ";" + region + ";" +
            inn + "\n";
  }
  return text;
}

const std::vector<std::string> kMixedBindings = {Cp1251("ПАО \"МТС 3\"=1"), Cp1251("ИНН 7713076301=2"),
                                                 Cp1251("пао \"мегафон\"=3"), Cp1251("ИП Иванов=4")};

// Names of one number with equal counts are shown in the order of their first records, and
// a number keeps apart at most kSpellings names.
TEST(Findings, names_of_one_number_come_in_the_order_of_their_first_records) {
  // The first (a blank before its number) comes before two in the same stretch of lines.
  // Then names up to the most a number keeps apart, and two more.
  std::string text =
      "\xEF\xBB\xBF"
      "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН\n";
  const std::string filler = "999;0000000;0000009;10;ООО Заполнитель;x;y;7700000000\n";
  const auto record = [](const std::string& name, const std::string& inn) {
    return "900;0000000;0000009;10;" + name + ";x;y;" + inn + "\n";
  };
  for (std::size_t i = 0; i < 3000; ++i) text += filler;
  text += record("ИП Бонд", "504700079620") + record("ИП Петров", " 504700079620") +
          record("ИП ПЕТРОВ", "504700079620") + record("ИП Сидоров", "504700079620") +
          record("ИП Сидоров", "504700079620");
  for (std::size_t i = 3; i + 1 < conversion::InnTally::kSpellings; ++i) {
    text += record("ИП Номер " + std::to_string(i), "504700079620");
  }
  for (std::size_t i = 0; i < 600; ++i) text += filler;
  text += record("ИП Икс", " 504700079620") + record("ИП Игрек", "504700079620");
  for (std::size_t i = 0; i < 3000; ++i) text += filler;
  testing_support::MemoryFileSystem fs;
  const Read read = ReadWith(fs, text, {Cp1251("ИП Бонд=5")});
  ASSERT_EQ(read.findings.size(), conversion::InnTally::kSpellings);
  EXPECT_EQ(read.findings[0], "ИП Бонд: ещё 2 записи того же ИНН 504700079620 под именем ИП Петров не привязаны");
  EXPECT_EQ(read.findings[1], "ИП Бонд: ещё 2 записи того же ИНН 504700079620 под именем ИП Сидоров не привязаны");
  EXPECT_EQ(read.findings.back(), "ИП Бонд: ещё 1 запись того же ИНН 504700079620 под другими именами не привязана");
}

// Numbers and names alike in their sizes and their first and last eight bytes, differing
// only between, in random order: each name of each number counts its own records.
TEST(Findings, names_alike_at_their_ends_count_apart) {
  const std::vector<std::string> numbers = {"7740000076", "12345678901234567890", "12345678909934567890"};
  const std::vector<std::string> names = {"ООО Имя-АА-конец", "ООО Имя-ББ-конец", "ООО Имя-ВВ-конец"};
  std::mt19937 random(7);
  std::string text =
      "\xEF\xBB\xBF"
      "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН\n";
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> counts;  // by number and name
  for (std::size_t n = 0; n < numbers.size(); ++n)
    text += "900;0000000;0000009;10;Bound" + std::to_string(n) + ";x;y;" + numbers[n] + "\n";
  for (std::size_t line = 0; line < 5000; ++line) {
    const std::size_t n = random() % numbers.size();
    const std::size_t name = random() % names.size();
    ++counts[{n, name}];
    text += "901;0000000;0000009;10;" + names[name] + ";x;y;" + numbers[n] + "\n";
  }
  testing_support::MemoryFileSystem fs;
  fs.Put("src.csv", text);
  const conversion::Conversion conversion =
      conversion::ConvertRegistry("src.csv", {"Bound0=1", "Bound1=2", "Bound2=3"}, conversion::SourceFormat::Auto, fs);
  std::map<std::pair<std::string, std::string>, std::size_t> found;
  std::map<std::pair<std::string, std::string>, std::size_t> expected;
  for (const conversion::Finding& f : conversion.summary.findings) found[{f.inn, f.name}] = f.records;
  for (const auto& [key, records] : counts) expected[{numbers[key.first], Cp1251(names[key.second])}] = records;
  EXPECT_EQ(found, expected);
}

// A registry large enough to be read ahead on the reader's thread gives what one read in
// small pieces gives.
TEST(Findings, a_registry_read_ahead_gives_what_one_read_in_small_pieces_gives) {
  const std::string text = MixedRegistry(11, 240000);
  ASSERT_GT(text.size(), std::size_t{17} << 20);
  testing_support::TempFolder dir;
  const std::string source = dir.Write("src.csv", text);
  const Read read = ReadOf(
      conversion::ConvertRegistry(source, kMixedBindings, conversion::SourceFormat::Auto, platform::RealFileSystem()));
  testing_support::MemoryFileSystem inPieces;
  EXPECT_EQ(read, ReadWith(inPieces, text, kMixedBindings));
  EXPECT_FALSE(read.findings.empty());
}

// A registry of the years between: six fields in UTF-8, no ИНН field.
TEST(Findings, bindings_by_number_without_an_inn_field_give_one_finding) {
  std::string text = "АВС/ DEF;От;До;Емкость;Оператор;Регион\r\n";
  for (int i = 0; i < 4000; ++i) text += "900;0000000;0000099;100;ПАО \"МТС\";Москва\r\n";
  testing_support::MemoryFileSystem fs;
  const Read read = ReadWith(
      fs, text,
      {Cp1251("ИНН 7740000076=5"), Cp1251("ПАО \"МТС\"=1"), Cp1251("Нет такого=2"), Cp1251("инн  7812014560=3")});
  EXPECT_EQ(read.findings, (std::vector<std::string>{
                               "В реестре нет поля ИНН: привязки по ИНН не применяются: «ИНН 7740000076=5», «инн  "
                               "7812014560=3»",
                               "Привязка «Нет такого=2» не нашла ни одной записи",
                           }));
  EXPECT_EQ(read.kept, (std::vector<std::size_t>{0, 4000, 0, 0}));
}

// A ";" inside a field moves the taxpayer number right: it is the record's last field, and
// the result keeps the first six fields.
TEST(Findings, a_record_with_more_fields_than_the_header_has_its_number_last) {
  std::string text = TodaysRegistry();
  text.replace(text.find("903;"), text.find('\n', text.find("903;")) - text.find("903;"),
               "903;0000000;0000099;100;ПАО \"МЕГАФОН\";Московская обл.; Москва;Москва;7812014560");
  testing_support::MemoryFileSystem fs;
  const Read read = ReadWith(fs, text, {Cp1251("ИНН 7812014560=2")});
  EXPECT_EQ(read.result, Cp1251("903;0000000;0000099;100;ПАО \"МЕГАФОН\";Московская обл.;2\r\n"));
  EXPECT_TRUE(read.findings.empty());
}

TEST(Findings, lines_without_an_id_in_either_language) {
  const struct {
    std::size_t lines;
    const char* russian;
    const char* english;
  } kCases[] = {{1, "1 строка привязок без ИД ничего не привязывает", "1 line without an ID binds nothing"},
                {3, "3 строки привязок без ИД ничего не привязывают", "3 lines without an ID bind nothing"},
                {72, "72 строки привязок без ИД ничего не привязывают", "72 lines without an ID bind nothing"},
                {11, "11 строк привязок без ИД ничего не привязывают", "11 lines without an ID bind nothing"}};
  for (const auto& c : kCases) {
    conversion::Finding f;
    f.kind = conversion::Finding::Kind::WithoutId;
    f.records = c.lines;
    EXPECT_EQ(conversion::DescribeFinding(f), c.russian);
    EXPECT_EQ(conversion::EnglishFinding(f), c.english);
  }
}

TEST(Findings, counts_in_russian) {
  const struct {
    std::size_t records;
    const char* words;
  } kCases[] = {{1, "ещё 1 запись того же ИНН 1 под именем Y не привязана"},
                {2, "ещё 2 записи того же ИНН 1 под именем Y не привязаны"},
                {5, "ещё 5 записей того же ИНН 1 под именем Y не привязаны"},
                {11, "ещё 11 записей того же ИНН 1 под именем Y не привязаны"},
                {21, "ещё 21 запись того же ИНН 1 под именем Y не привязана"},
                {112, "ещё 112 записей того же ИНН 1 под именем Y не привязаны"},
                {606, "ещё 606 записей того же ИНН 1 под именем Y не привязаны"}};
  for (const auto& c : kCases) {
    const conversion::Finding f{conversion::Finding::Kind::UnboundName, "X", "1", "Y", c.records};
    EXPECT_EQ(conversion::DescribeFinding(f), std::string("X: ") + c.words);
  }
}

}  // namespace
