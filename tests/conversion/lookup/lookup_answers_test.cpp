/*
 * Checks the text shown for a field of phone numbers, from splitting the field to the paragraph
 * for each number. The fixture holds a registry and a result file that partly disagree. Answer
 * sends the field, both file names and the bindings through AnswerNumbers, then DescribeAnswers
 * turns the outcome into text. The tests vary the numbers, the bindings or the files and compare
 * the whole text, so the order of lines and the blank line between paragraphs count too.
 */
#include "conversion/lookup/lookup_answers.h"

#include <gtest/gtest.h>

#include <functional>

#include "conversion/messages/lookup_text.h"
#include "support/memory_file_system.h"
#include "support/registry_text.h"
#include "tools/error.h"

namespace {

using conversion::AnswerNumbers;
using conversion::DescribeAnswers;
using testing_support::Cp1251;
using testing_support::MemoryFileSystem;
using testing_support::TodayRegistryText;

// A registry of two spellings of one operator's number and another operator, and a result
// file made from it with other IDs; the window's answer for the numbers in `field`.
class LookupAnswersTest : public ::testing::Test {
 protected:
  LookupAnswersTest() {
    // Codes 912 to 914 share one ИНН under two names. Codes 914 and 950 are missing from the
    // result file, and 951 stands only there, so one number from each code brings out a different
    // kind of mismatch.
    fs.Put("DEF-9xx.csv", TodayRegistryText({
                              "912;3400000;3599999;200000;ПАО \"МТС\";Оренбургская обл.;Оренбург;7740000076",
                              "913;0000000;0099999;100000;ПАО \"Мобильные ТелеСистемы\";Тверь;Тверь;7740000076",
                              "914;0000000;0099999;100000;ПАО \"МТС\";Москва;Москва;7740000076",
                              "950;0000000;0099999;100000;ООО \"Другой\";Край;Край;7700000000",
                          }));
    fs.Put("DEFCodes.set", kResult);
  }

  // The default binding is by ИНН and so covers both spellings of the operator. Bindings are
  // written here in UTF-8 and handed over in Windows-1251, while the answer is compared as UTF-8.
  std::string Answer(std::string_view field, const std::vector<std::string>& bindings = {"ИНН 7740000076=1"}) {
    std::vector<std::string> lines;
    for (const std::string& line : bindings) lines.push_back(Cp1251(line));
    return DescribeAnswers(AnswerNumbers(field, "DEF-9xx.csv", "DEFCodes.set", lines, fs));
  }

  const std::string kResult = Cp1251(
      "912;3400000;3599999;200000;ПАО \"МТС\";Оренбургская обл.;1\r\n"
      "913;0000000;0099999;100000;ПАО \"Мобильные ТелеСистемы\";Тверь;5\r\n"
      "951;0000000;0099999;100000;ООО \"Ушедший\";Край;7\r\n");
  MemoryFileSystem fs;
};

// Only commas and semicolons separate numbers; spaces, brackets and hyphens inside one stay.
// Spaces and tabs around a piece are trimmed and empty pieces dropped, so " ,\t; 912 ,, ;" leaves
// just "912".
TEST(LookupAnswers, numbers_split_at_commas_and_semicolons) {
  const struct {
    std::string_view field;
    std::vector<std::string_view> numbers;
  } kCases[] = {
      {"+7 (912) 345-67-89, 8 800 555 35 35, abc", {"+7 (912) 345-67-89", "8 800 555 35 35", "abc"}},
      {"89123456789;9123456789", {"89123456789", "9123456789"}},
      {" ,\t; 912 ,, ;", {"912"}},
      {"", {}},
      {"  ", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(conversion::SplitNumbers(c.field), c.numbers);
  }
}

TEST_F(LookupAnswersTest, a_paragraph_per_number_with_the_registry_the_bindings_and_the_result_file) {
  EXPECT_EQ(Answer("+7 (912) 345-67-89, 8 800 555 35 35, abc"),
            "+79123456789\n"
            "реестр: 912 3400000-3599999, ПАО \"МТС\", ИНН 7740000076, Оренбургская обл.\n"
            "привязки: ID 1, сохраняет привязка «ИНН 7740000076=1»\n"
            "файл-результат: ID 1, строка 1\n"
            "\n"
            "+78005553535\n"
            "не мобильный номер (не DEF): код 800\n"
            "\n"
            "abc\n"
            "отклонён: «a» — не цифра\n");
  EXPECT_EQ(Answer(""), "");
}

// Where the result file's ID is not the one the bindings give, one line says what the
// execute button would write instead.
TEST_F(LookupAnswersTest, a_result_file_that_differs_from_the_bindings_is_said_to) {
  // The four numbers cover four situations: kept but with another ID in the file, kept but absent
  // from the file, in the file but not in the registry, and neither kept nor in the file. The last
  // is no mismatch, so it gets no such line. The third has no line about bindings, since there is
  // no registry record to bind.
  EXPECT_EQ(Answer("9130000001; 9140000001; 9510000001; 9500000001"),
            "+79130000001\n"
            "реестр: 913 0000000-0099999, ПАО \"Мобильные ТелеСистемы\", ИНН 7740000076, Тверь\n"
            "привязки: ID 1, сохраняет привязка «ИНН 7740000076=1»\n"
            "файл-результат: ID 5, строка 2\n"
            "не совпадает с привязками: ВЫПОЛНИТЬ запишет ID 1 вместо ID 5\n"
            "\n"
            "+79140000001\n"
            "реестр: 914 0000000-0099999, ПАО \"МТС\", ИНН 7740000076, Москва\n"
            "привязки: ID 1, сохраняет привязка «ИНН 7740000076=1»\n"
            "файл-результат: нет ни в одном диапазоне файла\n"
            "не совпадает с привязками: ВЫПОЛНИТЬ запишет ID 1, а в файле номера нет\n"
            "\n"
            "+79510000001\n"
            "реестр: нет ни в одном диапазоне файла\n"
            "файл-результат: ID 7, строка 3\n"
            "не совпадает с привязками: ВЫПОЛНИТЬ не запишет номер, а в файле у него ID 7\n"
            "\n"
            "+79500000001\n"
            "реестр: 950 0000000-0099999, ООО \"Другой\", ИНН 7700000000, Край\n"
            "привязки: не сохраняется: ни одна привязка не называет оператора или его ИНН\n"
            "файл-результат: нет ни в одном диапазоне файла\n");
  // One spelling bound by name: the other's records are not kept, and the answer says why.
  EXPECT_EQ(Answer("9130000001", {"ПАО \"МТС\"=1"}),
            "+79130000001\n"
            "реестр: 913 0000000-0099999, ПАО \"Мобильные ТелеСистемы\", ИНН 7740000076, Тверь\n"
            "привязки: не сохраняется: его ИНН 7740000076 привязан под именем ПАО \"МТС\" привязкой "
            "«ПАО \"МТС\"=1»\n"
            "файл-результат: ID 5, строка 2\n"
            "не совпадает с привязками: ВЫПОЛНИТЬ не запишет номер, а в файле у него ID 5\n");
}

TEST_F(LookupAnswersTest, a_result_file_absent_empty_or_unreadable) {
  // These lines must be the same in every case: trouble with the result file may not disturb what
  // the registry and the bindings say.
  const std::string registryLines =
      "реестр: 912 3400000-3599999, ПАО \"МТС\", ИНН 7740000076, Оренбургская обл.\n"
      "привязки: ID 1, сохраняет привязка «ИНН 7740000076=1»\n";
  const struct {
    const char* what;
    // Changes the fixture's files after they have been reset, so each case states only how it
    // differs from the usual state.
    std::function<void(MemoryFileSystem&)> make;
    std::string resultLines;
  } kCases[] = {
      {"absent", [](MemoryFileSystem& fs) { fs.files.erase("DEFCodes.set"); }, ""},
      {"a folder",
       [](MemoryFileSystem& fs) {
         fs.files.erase("DEFCodes.set");
         fs.folders.insert("DEFCodes.set");
       },
       ""},
      // Not read: a device on Windows would be read from the console.
      {"a device",
       [](MemoryFileSystem& fs) {
         fs.files.erase("DEFCodes.set");
         fs.specials.insert("DEFCodes.set");
       },
       ""},
      {"empty", [](MemoryFileSystem& fs) { fs.Put("DEFCodes.set", ""); },
       "файл-результат: нет ни в одном диапазоне файла\n"
       "не совпадает с привязками: ВЫПОЛНИТЬ запишет ID 1, а в файле номера нет\n"},
      {"locked", [](MemoryFileSystem& fs) { fs.files["DEFCodes.set"].openError = 32; },
       "файл-результат: Cannot open file \"/mem/DEFCodes.set\". error 32\n"},
      {"the registry", [](MemoryFileSystem& fs) { fs.Put("DEFCodes.set", fs.files["DEF-9xx.csv"].bytes); },
       "файл-результат: В строке 1 результирующего файла нет записи из шести полей с \";\" и ИД поставщика\n"},
      {"a broken line",
       [](MemoryFileSystem& fs) { fs.Put("DEFCodes.set", "912;3400000;3599999;200000;Op;Region;1\r\nbroken\r\n"); },
       "файл-результат: В строке 2 результирующего файла нет записи из шести полей с \";\" и ИД поставщика\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The cases share one file system. Erasing the entry before putting it anew also drops the
    // openError set by the "locked" case, which would otherwise spoil the cases after it.
    fs.files.erase("DEFCodes.set");
    fs.Put("DEFCodes.set", kResult);
    fs.folders.clear();
    fs.specials.clear();
    c.make(fs);
    // An absent file, a folder and a device add nothing after the registry's lines. An empty file
    // does: it is read as a result without ranges, which then differs from the bindings.
    EXPECT_EQ(Answer("9123456789"), "+79123456789\n" + registryLines + c.resultLines);
  }
}

// A registry that cannot be read gives the conversion's message, whatever the numbers.
TEST_F(LookupAnswersTest, a_registry_that_cannot_be_read_raises_the_conversion_s_message) {
  const struct {
    std::string registry;
    const char* message;
  } kCases[] = {
      {"missing.csv", "Файл не найден: missing.csv"},
      {"DEFCodes.set", "В исходном файле слишком мало информации!"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.registry);
    try {
      // The field mixes a good number with a bad one, and neither gets an answer once the registry
      // fails. In the second case the result file stands in the registry's place and is refused as
      // too short.
      AnswerNumbers("9123456789, abc", c.registry, "DEFCodes.set", {}, fs);
      // Without this, a call that returns normally would pass the test unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const tools::Error& e) {
      EXPECT_EQ(e.what(), std::string(c.message));
    }
  }
}

}  // namespace
