/*
 * Checks how a result file and its ".bak" neighbour change places. The in-memory file system sets
 * up states and faults that a real disk seldom gives: a missing result, a device behind a link, a
 * refused delete. The last two tests work in a temporary folder, where RunConversion makes the
 * backup, or is stopped from making it, and PutBackResult swaps it back. After a fault the tests
 * compare the files as well as the message, since an error must not leave a half-done swap.
 */
#include "conversion/result/backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "conversion/run.h"
#include "support/memory_file_system.h"
#include "support/registry_text.h"
#include "support/temp_folder.h"
#include "tools/error.h"

namespace {

using testing_support::MemoryFileSystem;

// The message of the error PutBackResult raises, or "" when it succeeds.
std::string PutBackError(const std::string& resultName, platform::FileSystem& fs) {
  try {
    conversion::PutBackResult(resultName, fs);
    return "";
  } catch (const tools::Error& e) {
    return e.what();
  }
}

TEST(Backup, name) {
  // The suffix goes after the whole name, the extension included, so DEFCodes.set and a file
  // DEFCodes of another extension never share a backup.
  EXPECT_EQ(conversion::BackupName("C:\\ZORB\\INI\\DEFCodes.set"), "C:\\ZORB\\INI\\DEFCodes.set.bak");
  EXPECT_EQ(platform::FileNameOf(conversion::BackupName("dir/Результат")), "Результат.bak");
}

// The backup and the result swap, the file they are kept as told, so that a second call
// undoes the first; a backup without a result only takes its name; without a backup nothing
// changes.
TEST(Backup, put_back_and_put_back_again) {
  MemoryFileSystem fs;
  fs.Put("r.set", "new");
  fs.Put("r.set.bak", "old");
  // The first pass brings "old" back and leaves "new" as the backup; the second reverses that, so
  // the test goes on with "new" in r.set and "old" in r.set.bak.
  for (const char* now : {"old", "new"}) {
    const conversion::PutBack done = conversion::PutBackResult("r.set", fs);
    EXPECT_TRUE(done.found);
    EXPECT_EQ(done.kept, "r.set.bak");
    EXPECT_EQ(fs.files["r.set"].bytes, now);
    EXPECT_EQ(fs.files["r.set.bak"].bytes, std::string(now) == "old" ? "new" : "old");
  }
  // With no result to keep, the backup is moved rather than swapped: kept is empty and r.set.bak
  // is gone, which also sets up the call below that finds no backup.
  fs.files.erase("r.set");
  const conversion::PutBack alone = conversion::PutBackResult("r.set", fs);
  EXPECT_TRUE(alone.found);
  EXPECT_EQ(alone.kept, "");
  EXPECT_EQ(fs.files["r.set"].bytes, "old");
  EXPECT_EQ(fs.files.count("r.set.bak"), 0u);
  const conversion::PutBack none = conversion::PutBackResult("r.set", fs);
  EXPECT_FALSE(none.found);
  EXPECT_EQ(fs.files["r.set"].bytes, "old");
}

// Whatever stops the swap leaves the result and the backup as they were.
TEST(Backup, put_back_faults_leave_both_files) {
  const struct {
    const char* name;
    // Runs when both files already exist, so a case changes only what causes its fault.
    std::function<void(MemoryFileSystem&)> setUp;
    std::string message;
  } kCases[] = {
      {"the backup is a folder",
       [](MemoryFileSystem& fs) {
         // The file has to go first, or the name would be a file and a folder at once.
         fs.files.erase("r.set.bak");
         fs.folders.insert("r.set.bak");
       },
       "Cannot open file \"/mem/r.set.bak\". It is a folder, device, FIFO or socket, not a file"},
      {"the backup leads to a device", [](MemoryFileSystem& fs) { fs.links["r.set.bak"] = "/dev/null"; },
       "Cannot open file \"/mem/r.set.bak\". It is a folder, device, FIFO or socket, not a file"},
      {"the result is a device", [](MemoryFileSystem& fs) { fs.links["r.set"] = "/dev/null"; },
       "Cannot create file \"/mem/r.set\". It is a device, FIFO, socket or open stream, not a file"},
      {"the result refuses to go", [](MemoryFileSystem& fs) { fs.files["r.set"].deleteError = 5; },
       "Невозможно удалить файл \"r.set\": error 5"},
      {"no link can be made", [](MemoryFileSystem& fs) { fs.backupError = 1; },
       "Cannot create file \"/mem/r.set.bak\". error 1"},
      {"the backup does not take the result's place", [](MemoryFileSystem& fs) { fs.replaceError = 16; },
       "Невозможно удалить файл \"r.set\": error 16"},
  };
  for (const auto& c : kCases) {
    MemoryFileSystem fs;
    fs.Put("r.set", "new");
    fs.Put("r.set.bak", "old");
    fs.specials.insert("/dev/null");
    c.setUp(fs);
    // Taken after setUp, so that the comparison shows only what the call changed. Comparing the
    // whole maps also catches a temporary name left behind.
    const auto files = fs.files;
    const auto links = fs.links;
    // A swap that succeeds gives "", which matches no case, so a fault that goes unnoticed fails
    // here too.
    EXPECT_EQ(PutBackError("r.set", fs), c.message) << c.name;
    EXPECT_EQ(fs.files, files) << c.name;
    EXPECT_EQ(fs.links, links) << c.name;
  }
}

// Two publications into one result, then the first put back and the second again, on the
// machine's file system: each step keeps the file it replaces, byte for byte.
TEST(Backup, two_runs_then_put_back_twice) {
  testing_support::TempFolder dir;
  const std::string first = dir.Write("first.csv", testing_support::RegistryText({"1;2;3;4;Mega;6"}));
  const std::string second = dir.Write("second.csv", testing_support::RegistryText({"1;2;3;4;Mega;7"}));
  const std::string result = dir.File("DEFCodes.set");
  const auto accept = [](const conversion::Changes&) { return true; };
  // Nothing stood at the result's name yet, so the first run has no file to keep; the second keeps
  // the first one's result.
  EXPECT_EQ(conversion::RunConversion(first, result, {"Mega=1"}, accept)->kept, "");
  EXPECT_EQ(conversion::RunConversion(second, result, {"Mega=1"}, accept)->kept, "DEFCodes.set.bak");
  // The binding Mega=1 adds its ID as a last field: the record 1;2;3;4;Mega;6 becomes
  // 1;2;3;4;Mega;6;1.
  const std::string firstResult = "1;2;3;4;Mega;6;1\r\n", secondResult = "1;2;3;4;Mega;7;1\r\n";
  EXPECT_EQ(dir.Read("DEFCodes.set"), secondResult);
  EXPECT_EQ(dir.Read("DEFCodes.set.bak"), firstResult);
  for (const std::string& now : {firstResult, secondResult}) {
    EXPECT_EQ(conversion::PutBackResult(result, platform::RealFileSystem()).kept, "DEFCodes.set.bak");
    EXPECT_EQ(dir.Read("DEFCodes.set"), now);
    EXPECT_EQ(dir.Read("DEFCodes.set.bak"), now == firstResult ? secondResult : firstResult);
    // The full list of names shows that neither the runs nor the swaps leave a working file in the
    // folder.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"DEFCodes.set", "DEFCodes.set.bak", "first.csv", "second.csv"}));
  }
}

// A folder of the backup's name stops the run before anything is replaced, on the machine's
// file system too.
TEST(Backup, a_folder_of_the_backups_name_replaces_nothing) {
  testing_support::TempFolder dir;
  const std::string source = dir.Write("Kody_DEF-9kh.csv", testing_support::RegistryText({"1;2;3;4;Mega;6"}));
  // The ID 2 differs from the 1 this run would write. An identical result would replace nothing,
  // and the run would never need the backup's name.
  const std::string result = dir.Write("DEFCodes.set", "1;2;3;4;Mega;6;2\r\n");
  std::filesystem::create_directory(dir.File("DEFCodes.set.bak"));
  try {
    conversion::RunConversion(source, result, {"Mega=1"}, [](const conversion::Changes&) { return true; });
    FAIL() << "no error raised";
  } catch (const tools::Error& e) {
    // The message carries the full path, which depends on the temporary folder, so it is built
    // here rather than written out.
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + platform::RealFileSystem().FullPath(result + ".bak") +
                                         "\". It is a folder, device, FIFO or socket, not a file");
  }
  EXPECT_EQ(dir.Read("DEFCodes.set"), "1;2;3;4;Mega;6;2\r\n");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"DEFCodes.set", "DEFCodes.set.bak", "Kody_DEF-9kh.csv"}));
}

}  // namespace
