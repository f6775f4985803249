/*
 * Checks how command-line arguments become options, or an error text that is empty on success.
 * Each successful parse is tested for an empty error before its fields are read. Plain conversion
 * takes a source and a result, while --operators and --lookup take only a source and --restore
 * only a result, and each mode refuses some options of the others. The last test measures the help
 * text itself.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

namespace {

using cli::ParseOptions;

TEST(Options, valid_command_lines) {
  // Options may stand between the paths, and a value may follow as the next argument or after "=".
  // Only the first "=" ends the option name, so "--bind=B=2=3" gives "B=2=3".
  const auto parsed =
      ParseOptions({"src.csv", "--bind", "A=1", "out.set", "--bindings", "b.txt", "--bind=B=2=3", "--quiet"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.source, "src.csv");
  EXPECT_EQ(parsed.options.result, "out.set");
  EXPECT_EQ(parsed.options.bindingsFiles, (std::vector<std::string>{"b.txt"}));
  EXPECT_EQ(parsed.options.binds, (std::vector<std::string>{"A=1", "B=2=3"}));
  EXPECT_TRUE(parsed.options.quiet);

  // Empty arguments still count as paths: they fill source and result and are not skipped.
  const auto empty = ParseOptions({"", "", "--bindings=x"});
  ASSERT_EQ(empty.error, "");
  EXPECT_EQ(empty.options.source, "");
  EXPECT_EQ(empty.options.result, "");
  EXPECT_EQ(empty.options.bindingsFiles, (std::vector<std::string>{"x"}));

  // A repeated --bindings adds a file and keeps the order given, unlike --source-format, whose
  // repetition is an error.
  const auto files = ParseOptions({"a", "b", "--bindings", "x", "--bindings=y"});
  ASSERT_EQ(files.error, "");
  EXPECT_EQ(files.options.bindingsFiles, (std::vector<std::string>{"x", "y"}));

  // Needs no paths, although an empty command line is refused.
  const auto version = ParseOptions({"--version"});
  ASSERT_EQ(version.error, "");
  EXPECT_TRUE(version.options.version);

  // After "--" an argument is a path even when it begins with a dash.
  const auto odd = ParseOptions({"--bind", "A=1", "--", "-odd.csv", "out.set"});
  ASSERT_EQ(odd.error, "");
  EXPECT_EQ(odd.options.source, "-odd.csv");
  EXPECT_EQ(odd.options.result, "out.set");

  // Here "--quiet" is the source name, so the quiet flag must stay off.
  const auto dashes = ParseOptions({"--", "--quiet", "-"});
  ASSERT_EQ(dashes.error, "");
  EXPECT_EQ(dashes.options.source, "--quiet");
  EXPECT_EQ(dashes.options.result, "-");
  EXPECT_FALSE(dashes.options.quiet);

  const auto dryRun = ParseOptions({"src.csv", "out.set", "--dry-run", "--changes"});
  ASSERT_EQ(dryRun.error, "");
  EXPECT_TRUE(dryRun.options.dryRun);
  EXPECT_TRUE(dryRun.options.changes);
  EXPECT_FALSE(parsed.options.dryRun || parsed.options.changes);

  EXPECT_TRUE(ParseOptions({"--help"}).options.help);
  EXPECT_EQ(ParseOptions({"--help"}).error, "");
  EXPECT_EQ(parsed.options.sourceFormat, conversion::SourceFormat::Auto);
}

TEST(Options, source_format_and_operators) {
  // A lone "-" is accepted as a path without "--" and equals kStandardOutput.
  const auto current = ParseOptions({"--source-format", "current", "src.csv", "-"});
  ASSERT_EQ(current.error, "");
  EXPECT_EQ(current.options.sourceFormat, conversion::SourceFormat::Current);
  EXPECT_EQ(current.options.result, cli::kStandardOutput);
  EXPECT_EQ(ParseOptions({"a", "b", "--source-format=legacy"}).options.sourceFormat, conversion::SourceFormat::Legacy);
  EXPECT_EQ(ParseOptions({"a", "b", "--source-format=auto"}).options.sourceFormat, conversion::SourceFormat::Auto);

  const auto listing = ParseOptions({"--operators", "src.csv", "--source-format=current", "--bindings-template"});
  ASSERT_EQ(listing.error, "");
  EXPECT_TRUE(listing.options.listOperators);
  EXPECT_TRUE(listing.options.bindingsTemplate);
  EXPECT_EQ(listing.options.source, "src.csv");
  EXPECT_EQ(listing.options.sourceFormat, conversion::SourceFormat::Current);
}

// --restore names the result file alone, and "./-" is a file of that name.
TEST(Options, restore) {
  // The single path goes to result, not to source as in the listing and lookup modes.
  const auto parsed = ParseOptions({"--quiet", "--restore", "DEFCodes.set"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.restore);
  EXPECT_TRUE(parsed.options.quiet);
  EXPECT_EQ(parsed.options.result, "DEFCodes.set");
  EXPECT_EQ(parsed.options.source, "");
  EXPECT_EQ(ParseOptions({"--restore", "./-"}).error, "");
  EXPECT_EQ(ParseOptions({"--restore", "-"}).error, "--restore puts back a RESULT file, not standard output");
  EXPECT_FALSE(ParseOptions({"a", "b"}).options.restore);
}

TEST(Options, lookup) {
  // The argument after --lookup is its value even when it begins with a dash, so "-5" is a number
  // to look up and not an unknown option. Lookups keep their order, whichever form they are
  // written in.
  const auto parsed = ParseOptions({"--lookup", "+7 912 345-67-89", "DEF-9xx.csv", "--lookup=-", "--bind", "A=1",
                                    "--lookup", "-5", "--source-format", "current"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.lookups, (std::vector<std::string>{"+7 912 345-67-89", "-", "-5"}));
  EXPECT_EQ(parsed.options.source, "DEF-9xx.csv");
  EXPECT_EQ(parsed.options.binds, (std::vector<std::string>{"A=1"}));
  EXPECT_EQ(parsed.options.sourceFormat, conversion::SourceFormat::Current);
}

TEST(Options, usage_error) {
  // Beside missing or surplus paths and values, these are combinations that cannot work together:
  // --changes or --dry-run with "-" as the result, or "-" given to two lookups, though one is
  // accepted.
  const std::vector<std::vector<std::string>> kCases = {
      {},
      {"src.csv"},
      {"a", "b", "c"},
      {"a", "b", "--bind"},
      {"a", "b", "--bind", "NoEquals"},
      {"a", "b", "--bind", "A=1\nB=2"},
      {"a", "b", "--bindings"},
      {"a", "b", "--verbose"},
      {"a", "b", "--source-format"},
      {"a", "b", "--source-format", "today"},
      {"a", "b", "--source-format=current", "--source-format=legacy"},
      {"--operators"},
      {"--operators", "a", "b"},
      {"--operators", "a", "--bind", "A=1"},
      {"--operators", "a", "--bindings", "b.txt"},
      {"--operators", "a", "--quiet"},
      {"a", "b", "--bindings-template"},
      {"--operators=a"},
      {"a", "-", "--changes"},
      {"a", "-", "--dry-run"},
      {"--operators", "a", "--changes"},
      {"--operators", "a", "--dry-run"},
      {"--lookup", "1"},
      {"--lookup", "1", "a", "b"},
      {"--lookup", "-", "--lookup", "-", "a"},
      {"--lookup", "1", "a", "--operators"},
      {"--lookup", "1", "a", "--changes"},
      {"--lookup", "1", "a", "--quiet"},
      {"a", "--lookup"},
  };
  for (const auto& args : kCases) {
    // Only the presence of an error is checked, not its wording; the arguments are printed to tell
    // which case failed.
    EXPECT_NE(ParseOptions(args).error, "") << ::testing::PrintToString(args);
  }
}

// A terminal of 80 columns shows each line whole; Russian texts quote with «».
TEST(Options, help_within_80_columns_in_either_language) {
  for (const cli::Language language : {cli::Language::English, cli::Language::Russian}) {
    const std::string usage = cli::Usage(language);
    std::size_t columns = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped, so a two-byte Cyrillic letter takes one column.
    for (std::size_t at = 0; at < usage.size(); ++at) {
      if (usage[at] == '\n') {
        // The message shows the line that is too long. On the first line rfind gives npos, and
        // npos + 1 wraps to 0, the start of the text.
        EXPECT_LE(columns, 80u) << usage.substr(usage.rfind('\n', at - 1) + 1, at - usage.rfind('\n', at - 1) - 1);
        columns = 0;
      } else if ((static_cast<unsigned char>(usage[at]) & 0xC0) != 0x80) {
        ++columns;  // a character's first byte
      }
    }
    // A line is measured when its newline is met, so a last line without one would escape the
    // check above.
    EXPECT_TRUE(usage.ends_with("\n"));
  }
  EXPECT_EQ(cli::Usage(cli::Language::Russian).find('"'), std::string::npos);
}

}  // namespace
