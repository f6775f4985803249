#include "cli/options.h"

#include <gtest/gtest.h>

namespace {

using cli::ParseOptions;

TEST(Options, valid_command_lines) {
  const auto parsed = ParseOptions({"src.csv", "--bind", "A=1", "out.set", "--bindings", "b.txt",
                                    "--bind=B=2=3", "--quiet"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.source, "src.csv");
  EXPECT_EQ(parsed.options.result, "out.set");
  EXPECT_EQ(parsed.options.bindingsFile, "b.txt");
  EXPECT_EQ(parsed.options.binds, (std::vector<std::string>{"A=1", "B=2=3"}));
  EXPECT_TRUE(parsed.options.quiet);

  const auto empty = ParseOptions({"", "", "--bindings=x"});
  ASSERT_EQ(empty.error, "");
  EXPECT_EQ(empty.options.source, "");
  EXPECT_EQ(empty.options.result, "");
  EXPECT_EQ(empty.options.bindingsFile, "x");

  const auto dashes = ParseOptions({"--", "--quiet", "-"});
  ASSERT_EQ(dashes.error, "");
  EXPECT_EQ(dashes.options.source, "--quiet");
  EXPECT_EQ(dashes.options.result, "-");
  EXPECT_FALSE(dashes.options.quiet);

  EXPECT_TRUE(ParseOptions({"--help"}).options.help);
  EXPECT_EQ(ParseOptions({"--help"}).error, "");
}

TEST(Options, usage_error) {
  const std::vector<std::vector<std::string>> kCases = {
      {},
      {"src.csv"},
      {"a", "b", "c"},
      {"a", "b", "--bind"},
      {"a", "b", "--bind", "NoEquals"},
      {"a", "b", "--bind", "A=1\nB=2"},
      {"a", "b", "--bindings"},
      {"a", "b", "--bindings", "x", "--bindings", "y"},
      {"a", "b", "--verbose"},
  };
  for (const auto& args : kCases) {
    EXPECT_NE(ParseOptions(args).error, "") << ::testing::PrintToString(args);
  }
}

}  // namespace
