// File behaviour that only Windows has: the read-only attribute, share modes, system texts.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "conversion/run.h"
#include "platform/win32_scoped.h"
#include "platform/win32_text.h"
#include "support/registry_text.h"
#include "support/temp_folder.h"
#include "tools/error.h"
#include "tools/tools.h"

namespace {

using platform::RealFileSystem;
using platform::Wide;
using testing_support::TempFolder;

// Sets the read-only attribute for the life of the object.
class ReadOnly {
 public:
  explicit ReadOnly(std::string path) : path_(std::move(path)) {
    ::SetFileAttributesW(Wide(path_).c_str(), FILE_ATTRIBUTE_READONLY);
  }
  ~ReadOnly() { ::SetFileAttributesW(Wide(path_).c_str(), FILE_ATTRIBUTE_NORMAL); }

 private:
  std::string path_;
};

std::string RunError(const std::string& source, const std::string& result) {
  try {
    conversion::RunConversion(source, result, {"Mega=1"}, [](const conversion::Changes&) { return true; });
    return "";
  } catch (const tools::Error& e) {
    return e.what();
  }
}

TEST(PlatformWin32, read_only_file_is_not_removed) {
  TempFolder dir;
  const std::string file = dir.Write("DEFCodes.set", "old");
  ReadOnly readOnly(file);
  EXPECT_FALSE(tools::RemoveFile(file, false));
  try {
    tools::RemoveFile(file, true);
    FAIL() << "no error raised";
  } catch (const tools::Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Невозможно удалить файл \"" + file + "\": " + RealFileSystem().ErrorText(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(dir.Read("DEFCodes.set"), "old");
}

// An old result that cannot be replaced, read-only or held open by another program without
// leave to delete it, stops the run as a refused deletion: the file keeps its content, and
// the new result written for it is gone.
TEST(PlatformWin32, read_only_or_locked_result_keeps_its_content) {
  TempFolder dir;
  const std::string source = dir.Write("Kody_DEF-9kh.csv", testing_support::RegistryText({"1;2;3;4;Mega;6"}));
  const std::string result = dir.Write("DEFCodes.set", "old");
  const std::vector<std::string> names = {"DEFCodes.set", "Kody_DEF-9kh.csv"};
  {
    ReadOnly readOnly(result);
    EXPECT_EQ(RunError(source, result),
              "Невозможно удалить файл \"" + result + "\": " + RealFileSystem().ErrorText(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(dir.Read("DEFCodes.set"), "old");
  EXPECT_EQ(dir.Names(), names);
  {
    platform::ScopedHandle reader(::CreateFileW(Wide(result).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reader);
    EXPECT_EQ(RunError(source, result).rfind("Невозможно удалить файл \"" + result + "\": ", 0), 0u);
  }
  EXPECT_EQ(dir.Read("DEFCodes.set"), "old");
  EXPECT_EQ(dir.Names(), names);
  EXPECT_EQ(RunError(source, result), "");
  EXPECT_EQ(dir.Read("DEFCodes.set"), "1;2;3;4;Mega;6;1\r\n");
  EXPECT_EQ(dir.Read("DEFCodes.set.bak"), "old");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"DEFCodes.set", "DEFCodes.set.bak", "Kody_DEF-9kh.csv"}));
}

// A backup that may not be replaced, read-only or held open by another program without leave
// to delete it, stops the run before the old result is replaced: both keep their content.
// Wine's ReplaceFileW would replace it all the same, so the backup is asked first.
TEST(PlatformWin32, read_only_or_locked_backup_keeps_the_old_result) {
  TempFolder dir;
  const std::string source = dir.Write("Kody_DEF-9kh.csv", testing_support::RegistryText({"1;2;3;4;Mega;6"}));
  const std::string result = dir.Write("DEFCodes.set", "old");
  const std::string backup = dir.Write("DEFCodes.set.bak", "older");
  const std::string cannot = "Cannot create file \"" + RealFileSystem().FullPath(backup) + "\". ";
  {
    ReadOnly readOnly(backup);
    EXPECT_EQ(RunError(source, result), cannot + RealFileSystem().ErrorText(ERROR_ACCESS_DENIED));
  }
  {
    platform::ScopedHandle reader(::CreateFileW(Wide(backup).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reader);
    EXPECT_EQ(RunError(source, result).rfind(cannot, 0), 0u);
  }
  EXPECT_EQ(dir.Read("DEFCodes.set"), "old");
  EXPECT_EQ(dir.Read("DEFCodes.set.bak"), "older");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"DEFCodes.set", "DEFCodes.set.bak", "Kody_DEF-9kh.csv"}));
}

// The replacement keeps the old file itself as the backup, its identity with it, and the new
// file keeps its own; putting the backup back swaps them again. A read-only result is not
// swapped.
TEST(PlatformWin32, the_backup_is_the_old_file_itself) {
  TempFolder dir;
  const std::string result = dir.Write("DEFCodes.set", "old");
  const std::optional<platform::FileId> oldId = RealFileSystem().FactsOf(result).id;
  ASSERT_TRUE(oldId);
  ASSERT_EQ(RealFileSystem().WriteReplacing(result, "new", result + ".bak").status, platform::WriteStatus::Written);
  const std::optional<platform::FileId> newId = RealFileSystem().FactsOf(result).id;
  EXPECT_EQ(RealFileSystem().FactsOf(result + ".bak").id, oldId);
  EXPECT_NE(newId, oldId);
  {
    ReadOnly readOnly(result);
    EXPECT_EQ(RealFileSystem().PutBack(result, result + ".bak").status, platform::WriteStatus::ReplaceFailed);
  }
  EXPECT_EQ(dir.Read("DEFCodes.set"), "new");
  ASSERT_EQ(RealFileSystem().PutBack(result, result + ".bak").status, platform::WriteStatus::Written);
  EXPECT_EQ(RealFileSystem().FactsOf(result).id, oldId);
  EXPECT_EQ(RealFileSystem().FactsOf(result + ".bak").id, newId);
  EXPECT_EQ(dir.Read("DEFCodes.set"), "old");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"DEFCodes.set", "DEFCodes.set.bak"}));
}

// The source named as the result in other letters' case is the same file.
TEST(PlatformWin32, source_as_result_in_another_spelling_is_refused) {
  TempFolder dir;
  const std::string registry = testing_support::RegistryText({"1;2;3;4;Mega;6"});
  const std::string source = dir.Write("Kody_DEF-9kh.csv", registry);
  const std::string upper = dir.File("KODY_DEF-9KH.CSV");
  EXPECT_EQ(RunError(source, upper), "Результирующий файл совпадает с исходным файлом: " + upper);
  EXPECT_EQ(dir.Read("Kody_DEF-9kh.csv"), registry);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Kody_DEF-9kh.csv"});
}

TEST(PlatformWin32, source_open_for_writing_elsewhere_cannot_be_opened) {
  TempFolder dir;
  const std::string source = dir.Write("Kody_DEF-9kh.csv", testing_support::RegistryText({"1;2;3;4;Mega;6"}));
  const std::string result = dir.Write("DEFCodes.set", "old");
  platform::ScopedHandle writer(::CreateFileW(Wide(source).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer);
  EXPECT_EQ(RunError(source, result),
            "Cannot open file \"" + source + "\". " + RealFileSystem().ErrorText(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(dir.Read("DEFCodes.set"), "old");
  writer.reset();
  EXPECT_EQ(RunError(source, result), "");
}

// An old result another program writes cannot be read to be compared, nor deleted: the run
// fails on the deletion with its message as before.
TEST(PlatformWin32, result_open_for_writing_elsewhere_is_not_compared_and_not_removed) {
  TempFolder dir;
  const std::string source = dir.Write("Kody_DEF-9kh.csv", testing_support::RegistryText({"1;2;3;4;Mega;6"}));
  const std::string result = dir.Write("DEFCodes.set", "1;2;3;4;Mega;6;1\r\n");
  platform::ScopedHandle writer(::CreateFileW(Wide(result).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer);
  const conversion::Changes changes =
      conversion::CompareWithOld(result, RealFileSystem().FactsOf(result), "1;2;3;4;Mega;6;1\r\n",
                                 conversion::ChangeDetail::Counts, RealFileSystem());
  EXPECT_EQ(changes.old, conversion::Changes::Old::Unreadable);
  EXPECT_EQ(changes.readError, RealFileSystem().ErrorText(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(RunError(source, result),
            "Невозможно удалить файл \"" + result + "\": " + RealFileSystem().ErrorText(ERROR_SHARING_VIOLATION));
  writer.reset();
  EXPECT_EQ(dir.Read("DEFCodes.set"), "1;2;3;4;Mega;6;1\r\n");
}

TEST(PlatformWin32, result_named_like_a_folder_cannot_be_created) {
  TempFolder dir;
  const std::string source = dir.Write("Kody_DEF-9kh.csv", testing_support::RegistryText({"1;2;3;4;Mega;6"}));
  const std::string folder = dir.File("DEFCodes.set");
  ASSERT_TRUE(::CreateDirectoryW(Wide(folder).c_str(), nullptr));
  const std::string message = RunError(source, folder);
  EXPECT_EQ(message.rfind("Cannot create file \"" + folder + "\". ", 0), 0u) << message;
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"DEFCodes.set", "Kody_DEF-9kh.csv"}));
  EXPECT_EQ(RunError(source, ""), "Cannot create file \"\". " + RealFileSystem().ErrorText(ERROR_PATH_NOT_FOUND));
}

TEST(PlatformWin32, system_text_is_trimmed) {
  wchar_t raw[256];
  const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   ERROR_FILE_NOT_FOUND, 0, raw, 256, nullptr);
  ASSERT_GT(n, 0u);
  const std::string text = RealFileSystem().ErrorText(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text,
            platform::TrimErrorText(text::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(raw), n))));
  const char last = text.back();
  EXPECT_TRUE(last != '.' && static_cast<unsigned char>(last) > 0x20) << text;
  EXPECT_EQ(RealFileSystem().ErrorText(0x2BADF00D), "");  // a code without a text
}

}  // namespace
