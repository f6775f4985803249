#include "cli/lookup_command.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"
#include "support/registry_text.h"

namespace {

using cli::GivenNumbers;
using cli::Language;
using testing_support::Cp1251;
using testing_support::MemoryFileSystem;
using testing_support::RegistryText;

// Blank lines of standard input are passed over.
TEST(LookupCommand, numbers_given_in_order_standard_input_in_place_of_dash) {
  EXPECT_EQ(GivenNumbers({"1", "-", "2"},
                         "\xEF\xBB\xBF"
                         "a\r\nb\rc\n\nd\n\r \t\ne"),
            (std::vector<std::string_view>{"1", "a", "b", "c", "d", "e", "2"}));
  EXPECT_EQ(GivenNumbers({"-"}, "a\r\n"), (std::vector<std::string_view>{"a"}));
  EXPECT_EQ(GivenNumbers({"-", "x"}, ""), (std::vector<std::string_view>{"x"}));
  EXPECT_EQ(GivenNumbers({"\xEF\xBB\xBF"
                          "1"},
                         ""),
            (std::vector<std::string_view>{"\xEF\xBB\xBF"
                                           "1"}));
}

// Runs a lookup of the numbers, the lines of `input` in place of "-", in a small registry.
struct Answered {
  int status = -1;
  std::string out;
  std::size_t parts = 0;
  std::string err;
};
Answered LookUp(const std::vector<std::string>& numbers, const std::string& input = {},
                const std::string& file = RegistryText({"912;0;99;100;Op;Region", "913;0;99;100;Bound;Region"}),
                conversion::SourceFormat format = conversion::SourceFormat::Auto) {
  MemoryFileSystem fs;
  fs.Put("src.csv", file);
  cli::Options options;
  options.source = "src.csv";
  options.lookups = numbers;
  options.binds = {"Bound=5"};
  options.sourceFormat = format;
  Answered run;
  run.status = cli::RunLookup(
      options, input, {"Bound=5"}, Language::English, fs,
      [&](std::string_view part) {
        EXPECT_EQ(part.back(), '\n');
        run.out += part;
        ++run.parts;
      },
      [&](std::string_view part) { run.err += part; });
  return run;
}

TEST(LookupCommand, exit_status) {
  const struct {
    std::vector<std::string> numbers;
    int status;
  } kCases[] = {
      {{"9120000000", "+7 913 000 00 99"}, 0},
      {{}, 0},
      {{"9120000100"}, 1},               // in no range
      {{"+7 495 000 00 00"}, 1},         // not a mobile number: in no range of the registry
      {{"912000000"}, 2},                // cannot be read
      {{"912000000", "9120000100"}, 2},  // cannot be read, and in no range
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.numbers));
    const Answered run = LookUp(c.numbers);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), static_cast<std::ptrdiff_t>(c.numbers.size()));
  }
}

TEST(LookupCommand, a_line_per_number_in_the_order_given_repeats_too) {
  const Answered run = LookUp({"-", "9130000001"}, "89130000001\n9120000100\n9130000001\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "89130000001\t+79130000001\t5\t913 0000000-0000099\tBound\t\tRegion\tkept by binding \"Bound=5\"\n"
            "9120000100\t+79120000100\t\t\t\t\t\tnot in any range of the file\n"
            "9130000001\t+79130000001\t5\t913 0000000-0000099\tBound\t\tRegion\tkept by binding \"Bound=5\"\n"
            "9130000001\t+79130000001\t5\t913 0000000-0000099\tBound\t\tRegion\tkept by binding \"Bound=5\"\n");
}

TEST(LookupCommand, many_lines_are_written_in_parts) {
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "+7 (912) 000-00-" + std::to_string(10 + i % 90) + "\n";
  const Answered run = LookUp({"-"}, input);
  EXPECT_EQ(run.status, 0);
  EXPECT_GT(run.parts, 1u);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 20000);
}

TEST(LookupCommand, a_result_line_of_no_range_is_passed_over_and_named) {
  // A From or To of eight digits would reach into the next code.
  MemoryFileSystem fs;
  fs.Put("r.set", "912;12345678;12345679;2;X;R;1\r\n913;2345678;2345679;2;Y;R;2\r\n");
  cli::Options options;
  options.source = "r.set";
  options.lookups = {"9132345678"};
  std::string out;
  std::string warned;
  const int status = cli::RunLookup(
      options, "", {}, Language::English, fs, [&](std::string_view part) { out += part; },
      [&](std::string_view warning) { warned += warning; });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "9132345678\t+79132345678\t2\t913 2345678-2345679\tY\t\tR\tline 2 of the result file\n");
  EXPECT_EQ(warned,
            "defconv: line 1 of the result file is passed over: its code, From and To are no range (digits, From and "
            "To of at most seven, From not above To)\n");
}

// A result file gives each range its own line's ID: bindings with it are a usage fault,
// said before any line is written.
TEST(LookupCommand, bindings_with_a_result_file_are_a_usage_fault) {
  const Answered run = LookUp({"9120000000"}, {}, "912;0000000;0000099;100;Op;Region;5\r\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "defconv: --bind and --bindings go with a registry, not with a result file\n"
            "Try 'defconv --help'.\n");
}

// A registry of today's shape read as legacy holds its ranges all the same; one line says
// how it was read.
TEST(LookupCommand, todays_shape_read_as_legacy_is_said) {
  std::string today =
      "\xEF\xBB\xBF"
      "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН\r\n";
  for (int i = 1; i < 4000; ++i) today += "912;0000000;0000099;100;ПАО \"МТС\";Москва;Москва;7740000076\r\n";
  const Answered legacy = LookUp({"9120000000"}, {}, today, conversion::SourceFormat::Legacy);
  EXPECT_EQ(legacy.err,
            "The registry's first line shows today's shape, but it was read as the legacy one (--source-format "
            "legacy)\n");
  EXPECT_EQ(LookUp({"9120000000"}, {}, today).err, "");
}

}  // namespace
