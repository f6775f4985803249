#include "cli/bindings_file.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

using Lines = std::vector<std::string>;

TEST(BindingsFile, encodings_and_lines) {
  const struct {
    std::string bytes;
    Lines lines;
  } kCases[] = {
      {"", {}},
      {"\xEF\xBB\xBF\xD0\x9C\xD0\xA2\xD0\xA1=1\r\nB=2\r\n", {"МТС=1", "B=2"}},  // UTF-8, BOM
      {"МегаФон=453315258\nx", {"МегаФон=453315258", "x"}},
      {"\xCC\xD2\xD1=1\r\n\r\n\xB8=2", {"МТС=1", "", "ё=2"}},  // Windows-1251
      {"A=1\0B=2"s, {"A=1"}},
      {"\xEF\xBB\xBF", {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(cli::BindingFileLines(c.bytes), c.lines) << c.bytes;
}

}  // namespace
