/*
 * Checks RemoveFile on a file system in memory, where a refusal can be arranged, and then on real
 * files. The result is true when no file of that name is left to delete; a refused deletion gives
 * false or raises tools::Error, as the second argument asks.
 */
#include <gtest/gtest.h>

#include "support/memory_file_system.h"
#include "support/temp_folder.h"
#include "tools/error.h"
#include "tools/tools.h"

namespace {

using testing_support::MemoryFileSystem;
using tools::RemoveFile;

TEST(RemoveFile, nothing_to_remove_gives_true) {
  MemoryFileSystem fs;
  fs.folders.insert("dir");
  // The raise flag must make no difference here, since an empty name, a folder or an absent file
  // is not an error.
  for (bool raise : {false, true}) {
    EXPECT_TRUE(RemoveFile("", raise, fs));
    EXPECT_TRUE(RemoveFile("dir", raise, fs));
    EXPECT_TRUE(RemoveFile("missing.set", raise, fs));
  }
  EXPECT_EQ(fs.folders.count("dir"), 1u);
}

TEST(RemoveFile, deletes_a_file) {
  MemoryFileSystem fs;
  fs.Put("r.set", "old");
  EXPECT_TRUE(RemoveFile("r.set", true, fs));
  EXPECT_EQ(fs.files.count("r.set"), 0u);
}

TEST(RemoveFile, refused_deletion_error) {
  MemoryFileSystem fs;
  fs.Put("r.set", "old");
  fs.files["r.set"].deleteError = 5;
  EXPECT_FALSE(RemoveFile("r.set", false, fs));
  try {
    RemoveFile("r.set", true, fs);
    // Reached only if RemoveFile returns instead of raising.
    FAIL() << "no error raised";
  } catch (const tools::Error& e) {
    EXPECT_STREQ(e.what(), "Невозможно удалить файл \"r.set\": error 5");
  }
  EXPECT_EQ(fs.files["r.set"].bytes, "old");
}

TEST(RemoveFile, real_file_and_folder) {
  testing_support::TempFolder dir;
  const std::string file = dir.Write("результат.set", "old");
  EXPECT_TRUE(RemoveFile(file, true));
  EXPECT_FALSE(dir.Exists("результат.set"));
  // A real folder's path also gives true and the folder stays, as with the one in memory.
  EXPECT_TRUE(RemoveFile(dir.path(), true));
  EXPECT_TRUE(dir.Exists(""));
}

}  // namespace
