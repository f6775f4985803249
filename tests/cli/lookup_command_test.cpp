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

TEST(LookupCommand, numbers_given_in_order_standard_input_in_place_of_dash) {
  EXPECT_EQ(GivenNumbers({"1", "-", "2"},
                         "\xEF\xBB\xBF"
                         "a\r\nb\rc\n\nd\n\re"),
            (std::vector<std::string_view>{"1", "a", "b", "c", "", "d", "", "e", "2"}));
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
};
Answered LookUp(const std::vector<std::string>& numbers, const std::string& input = {}) {
  MemoryFileSystem fs;
  fs.Put("src.csv", RegistryText({"912;0;99;100;Op;Region", "913;0;99;100;Bound;Region"}));
  cli::Options options;
  options.source = "src.csv";
  options.lookups = numbers;
  Answered run;
  run.status = cli::RunLookup(
      options, input, {"Bound=5"}, Language::English, fs,
      [&](std::string_view part) {
        EXPECT_EQ(part.back(), '\n');
        run.out += part;
        ++run.parts;
      },
      [](std::string_view warning) { ADD_FAILURE() << warning; });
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

}  // namespace
