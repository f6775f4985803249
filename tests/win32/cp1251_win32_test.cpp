// The fixed Windows-1251 tables against what Windows itself does with code page 1251.

#include <windows.h>

#include <gtest/gtest.h>

#include "text/cp1251.h"
#include "text/utf16.h"

namespace {

TEST(Cp1251Win32, upper_case_matches_CharUpperBuffA) {
  // CharUpperBuffA works by the system's ANSI code page, so under another one the comparison would
  // say nothing about these tables.
  if (::GetACP() != 1251) GTEST_SKIP() << "the ANSI code page is " << ::GetACP() << ", not 1251";
  for (int c = 1; c < 256; ++c) {
    char byte = static_cast<char>(c);
    ::CharUpperBuffA(&byte, 1);
    EXPECT_EQ(text::UpperCp1251(static_cast<unsigned char>(c)), static_cast<unsigned char>(byte))
        << "byte 0x" << std::hex << c;
  }
}

// The code page is named in the call, so this test needs no particular system setting. Each byte,
// 0x98 included, must give exactly one UTF-16 unit.
TEST(Cp1251Win32, characters_match_MultiByteToWideChar) {
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    wchar_t wide = 0;
    ASSERT_EQ(::MultiByteToWideChar(1251, 0, &byte, 1, &wide, 1), 1);
    EXPECT_EQ(text::Cp1251ToUtf8(std::string(1, byte)),
              text::Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(wide))))
        << "byte 0x" << std::hex << c;
  }
}

}  // namespace
