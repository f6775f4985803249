#include "names/file_name.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"
#include "support/temp_folder.h"

using namespace std::string_literals;

namespace {

using names::BrowseStart;
using names::CutAtLineBreak;
using names::EComboEditError;
using names::IsValidFileName;
using names::PrepareBrowse;
using names::QuoteName;
using names::ReadFileName;
using names::WriteFileName;
using testing_support::MemoryFileSystem;

// A few files and folders as Windows answers for them: a folder is found with and without
// its trailing backslash, "C:" is the current folder of drive C.
class FileNameTest : public ::testing::Test {
 protected:
  FileNameTest() {
    for (const char* folder : {"C:\\TEMP", "C:\\My Files"}) {
      fs.folders.insert(folder);
      fs.folders.insert(folder + "\\"s);
    }
    fs.folders.insert("C:\\");
    fs.folders.insert("C:");
    fs.Put("C:\\TEMP\\Kody_DEF-9kh.csv", "");
    fs.Put("C:\\My Files\\old.set", "");
  }

  MemoryFileSystem fs;
};

TEST_F(FileNameTest, read_cases) {
  const struct {
    std::string text, expected;
  } kCases[] = {
      // existing files: the text unchanged, quoted or not, blanks and all
      {"\"C:\\TEMP\\Kody_DEF-9kh.csv\"", "C:\\TEMP\\Kody_DEF-9kh.csv"},
      {"C:\\TEMP\\Kody_DEF-9kh.csv", "C:\\TEMP\\Kody_DEF-9kh.csv"},
      {"C:\\My Files\\old.set", "C:\\My Files\\old.set"},
      {"\"C:\\My Files\\old.set\"", "C:\\My Files\\old.set"},
      // existing folders get one trailing backslash; quoted, a folder is a plain word
      {"C:\\TEMP", "C:\\TEMP\\"},
      {"C:\\TEMP\\", "C:\\TEMP\\"},
      {"C:\\", "C:\\"},
      {"C:\\My Files", "C:\\My Files\\"},
      {"\"C:\\My Files\"", "C:\\My Files"},
      // names of nothing: the first word, quotes dropped
      {"C:\\My Files\\new.set", "C:\\My"},
      {"\"C:\\My Files\\new.set\"", "C:\\My Files\\new.set"},
      {"C:\\\"My Files\"\\new.set more", "C:\\My Files\\new.set"},
      {"\"a b\"c d", "a bc"},
      {"a\"\"b", "ab"},
      {"a\tb", "a"},
      {"a\0b"s, "a"},
      {"C:\\Данные\\файл.csv x", "C:\\Данные\\файл.csv"},
      // a quote left open runs to the end of the text
      {"\"C:\\My Files\\new.set", "C:\\My Files\\new.set"},
      {"\"C:\\My Files\\new.set  ", "C:\\My Files\\new.set  "},
      {"\" \"", " "},
      // leading blanks, control characters and "" pairs are skipped
      {"   C:\\a.set", "C:\\a.set"},
      {"\t\r\n\x01\x1f C:\\a.set b", "C:\\a.set"},
      {"  C:\\TEMP\\Kody_DEF-9kh.csv", "C:\\TEMP\\Kody_DEF-9kh.csv"},
      {"\"\" \"\" C:\\a.set", "C:\\a.set"},
      {"\"\"C:\\a.set", "C:\\a.set"},
      {"\"\"\"\"", ""},
      {"\"\" ", ""},
      {"a \"\" b", "a"},
      // nothing to read
      {"", ""},
      {"    ", ""},
      {"\t \r\n", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ReadFileName(c.text, fs), c.expected) << "text [" << c.text << "]";
  }
}

TEST_F(FileNameTest, read_words_of_any_length) {
  const std::string word300(300, 'x');
  EXPECT_EQ(ReadFileName(word300 + " rest", fs), word300);
  const std::string quoted300 = "C:\\" + std::string(150, 'a') + " " + std::string(150, 'b');
  EXPECT_EQ(ReadFileName("  \"" + quoted300 + "\" rest", fs), quoted300);

  const std::string mega = "C:\\" + std::string(3 << 20, 'm');
  EXPECT_EQ(ReadFileName(mega + " " + mega, fs), mega);
  std::string megaBlanks = "C:\\";
  for (int i = 0; i < (1 << 18); ++i) megaBlanks += "abc ";
  EXPECT_EQ(ReadFileName("\"" + megaBlanks + "\"" + megaBlanks, fs), megaBlanks + "C:\\abc");
  EXPECT_EQ(ReadFileName(std::string(1 << 20, ' ') + mega, fs), mega);

  fs.Put(megaBlanks, "");
  EXPECT_EQ(ReadFileName(megaBlanks, fs), megaBlanks);
}

TEST_F(FileNameTest, write_shows_the_name) {
  const struct {
    std::string name, shown;
  } kCases[] = {
      {"C:\\My Files\\new.set", "\"C:\\My Files\\new.set\""},
      {"\"C:\\My Files\\new.set\"", "\"C:\\My Files\\new.set\""},
      {"C:\\TEMP\\DEFCodes.set", "C:\\TEMP\\DEFCodes.set"},
      {"C:\\TEMP", "C:\\TEMP"},
      {"", ""},
      {" C:\\a.set", "\" C:\\a.set\""},
      {"\"C:\\a b", "\"C:\\a b"},
      {"C:\\a\tb", "C:\\a\tb"},
      // only the first word is tested
      {"C:\\a.set ?*|<>/", "\"C:\\a.set ?*|<>/\""},
      // quotes never reach the test: they are dropped when the name is read
      {"C:\\a\"b", "C:\\a\"b"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WriteFileName(c.name, fs), c.shown) << "name [" << c.name << "]";
    EXPECT_EQ(QuoteName(c.name), c.shown) << "name [" << c.name << "]";
  }
}

TEST_F(FileNameTest, write_invalid_name_error) {
  for (const std::string name : {
           "C:\\a/b.set",
           "C:\\a<b.set",
           "C:\\a>b.set",
           "C:\\a?b.set",
           "C:\\a*b.set",
           "C:\\a|b.set",
           "\"C:\\My Files\\a|b.set\"",
           "   ",
           "\"\"",
           "\t\r\n",
           " ?Данные x",
           "\"\" \"\" *",
       }) {
    EXPECT_FALSE(IsValidFileName(name, fs)) << "name [" << name << "]";
    try {
      WriteFileName(name, fs);
      ADD_FAILURE() << "no error for [" << name << "]";
    } catch (const EComboEditError& e) {
      EXPECT_EQ(e.what(), "Invalid file name - " + name);
    }
  }
}

TEST_F(FileNameTest, error_is_the_general_error_kind) { EXPECT_THROW(WriteFileName("a|b", fs), tools::Error); }

TEST_F(FileNameTest, quoting_does_not_test) {
  EXPECT_EQ(QuoteName("C:\\a b|c"), "\"C:\\a b|c\"");
  EXPECT_EQ(QuoteName("|"), "|");
  EXPECT_EQ(QuoteName(""), "");
}

TEST(FileName, cut_at_line_break) {
  const struct {
    std::string text, expected;
  } kCases[] = {
      {"C:\\a.set", "C:\\a.set"},
      {"", ""},
      {"C:\\a.set\nC:\\b.set", "C:\\a.set"},
      {"\nC:\\a.set", ""},
      {"C:\\a.set\rC:\\b.set", "C:\\a.set"},
      {"C:\\a.set\r\nC:\\b.set", "C:\\a.set\r"},
      {"a\rb\nc\rd", "a\rb"},
      {"a\0b\nc"s, "a\0b"s},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CutAtLineBreak(c.text), c.expected) << "text [" << c.text << "]";
  }
}

TEST_F(FileNameTest, browse_start) {
  const struct {
    std::string text;
    bool valid;
    std::string folder, fileName;
  } kCases[] = {
      {"\"C:\\TEMP\\Kody_DEF-9kh.csv\"", true, "C:\\TEMP\\", "C:\\TEMP\\Kody_DEF-9kh.csv"},
      {"C:\\TEMP\\new.csv", true, "C:\\TEMP\\", "C:\\TEMP\\new.csv"},
      {"\"C:\\My Files\\new file.set\"", true, "C:\\My Files\\", "C:\\My Files\\new file.set"},
      {"C:\\My Files\\new.set", true, "C:\\", "C:\\My"},
      // a folder: the initial folder and an empty name box
      {"C:\\TEMP", true, "C:\\TEMP\\", ""},
      {"C:\\TEMP\\", true, "C:\\TEMP\\", ""},
      {"C:\\", true, "C:\\", ""},
      {"C:name.csv", true, "C:", "C:name.csv"},
      // no existing folder: the last folder stays
      {"D:\\nowhere\\x.csv", true, "", "D:\\nowhere\\x.csv"},
      {"C:\\TEMP\\sub\\", true, "", ""},
      {"x.csv", true, "", "x.csv"},
      // a file part of blanks is no name
      {"\"C:\\TEMP\\  \"", true, "C:\\TEMP\\", ""},
      // not valid: the dialog keeps what it had
      {"", false, "", ""},
      {"   ", false, "", ""},
      {"C:\\TEMP\\a|b.csv", false, "", ""},
      {"C:\\TEMP\\?", false, "", ""},
  };
  for (const auto& c : kCases) {
    const BrowseStart start = PrepareBrowse(c.text, fs);
    EXPECT_EQ(start.valid, c.valid) << "text [" << c.text << "]";
    EXPECT_EQ(start.folder, c.folder) << "text [" << c.text << "]";
    EXPECT_EQ(start.fileName, c.fileName) << "text [" << c.text << "]";
  }
}

#ifdef _WIN32
// The same rules against the real file system, whose answers the fixture above imitates.
TEST(FileNameWin32, real_files_and_folders) {
  testing_support::TempFolder dir;
  platform::FileSystem& real = platform::RealFileSystem();
  const std::string existing = dir.Write("old file.set", "");
  const std::string missing = dir.File("new file.set");

  EXPECT_EQ(ReadFileName(dir.path(), real), dir.path() + "\\");
  EXPECT_EQ(ReadFileName(dir.path() + "\\", real), dir.path() + "\\");
  EXPECT_EQ(ReadFileName(existing, real), existing);
  EXPECT_EQ(ReadFileName("\"" + existing + "\"", real), existing);
  EXPECT_EQ(ReadFileName(missing, real), missing.substr(0, missing.find(' ')));
  EXPECT_EQ(ReadFileName("\"" + missing + "\"", real), missing);

  const BrowseStart start = PrepareBrowse(QuoteName(missing), real);
  EXPECT_TRUE(start.valid);
  EXPECT_EQ(start.folder, dir.path() + "\\");
  EXPECT_EQ(start.fileName, missing);
}
#endif

}  // namespace
