#include "conversion/result/result_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Appends that grow the room keep every byte, and the memory stays on a page's boundary
// (a large page's once it is that large), so that it can be written to disk straight.
TEST(ResultText, grows_keeping_its_bytes_on_a_page_boundary) {
  conversion::ResultText text;
  EXPECT_EQ(text, "");
  std::string expected;
  for (std::size_t i = 0; i < 200000; ++i) {
    const std::string line = std::to_string(i * 7919) + ";x\r\n";
    text.Append(line);
    expected += line;
  }
  text.Append("");
  EXPECT_EQ(text, expected);
  EXPECT_GE(text.capacity(), text.size());
  const auto address = reinterpret_cast<std::uintptr_t>(text.view().data());
  EXPECT_EQ(address % (text.capacity() >= (2u << 20) ? 2u << 20 : 4096u), 0u);

  text.Reserve(text.capacity() + 1);
  EXPECT_EQ(text, expected);
  conversion::ResultText moved = std::move(text);
  EXPECT_EQ(moved, expected);
  EXPECT_EQ(text, "");  // NOLINT(bugprone-use-after-move): left empty by the move
  text.Append("again");
  EXPECT_EQ(text, "again");
  moved.Clear();
  EXPECT_EQ(moved, "");
}

}  // namespace
