#include "conversion/run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "support/memory_file_system.h"
#include "support/registry_text.h"
#include "support/temp_folder.h"
#include "tools/error.h"

namespace {

using conversion::RunConversion;
using testing_support::MemoryFileSystem;
using testing_support::RegistryText;

// Replaces whatever old result a run finds.
const conversion::Consent kAccept = [](const conversion::Changes&) { return true; };

const std::vector<std::string> kBindings = {"Mega=453315258", "Beeline=890983449"};

// The message of the error a run raises, or "" when it succeeds.
std::string RunError(const std::string& source, const std::string& result, const std::vector<std::string>& bindings,
                     platform::FileSystem& fs) {
  try {
    RunConversion(source, result, bindings, kAccept, fs);
    return "";
  } catch (const tools::Error& e) {
    return e.what();
  }
}

TEST(Run, keeps_and_tags_bound_records) {
  MemoryFileSystem fs;
  fs.Put("src.csv", RegistryText({
                        "900;0;99;100;Mega;Moscow",
                        "901;0;99;100;Other;Moscow",
                        "902;0;99;100; mEGA\t ;Tver;",
                        "903;0;99;100;Beeline;Omsk",
                        "900;0;99;100;Mega;Moscow",
                    }));
  fs.Put("r.set", "old content");
  const conversion::Summary summary = *RunConversion("src.csv", "r.set", kBindings, kAccept, fs);
  EXPECT_EQ(fs.files["r.set"].bytes,
            "900;0;99;100;Mega;Moscow;453315258\r\n"
            "902;0;99;100; mEGA ;Tver;;453315258\r\n"
            "903;0;99;100;Beeline;Omsk;890983449\r\n"
            "900;0;99;100;Mega;Moscow;453315258\r\n");
  EXPECT_EQ(summary.linesRead, 4000u);
  EXPECT_EQ(summary.recordsKept, 4u);
  ASSERT_EQ(summary.bindings.size(), 2u);
  EXPECT_EQ(summary.bindings[0].kept, 3u);
  EXPECT_EQ(summary.bindings[1].kept, 1u);
}

TEST(Run, header_is_never_copied) {
  MemoryFileSystem fs;
  std::string text = RegistryText({"1;2;3;4;Mega;6"});
  text.replace(0, text.find('\r'), "DEF;2;3;4;Mega;6");
  fs.Put("src.csv", text);
  RunConversion("src.csv", "r.set", kBindings, kAccept, fs);
  EXPECT_EQ(fs.files["r.set"].bytes, "1;2;3;4;Mega;6;453315258\r\n");
}

TEST(Run, two_runs_give_the_same_file) {
  MemoryFileSystem fs;
  fs.Put("src.csv", RegistryText({"1;2;3;4;Mega;6"}));
  RunConversion("src.csv", "r.set", kBindings, kAccept, fs);
  const std::string first = fs.files["r.set"].bytes;
  RunConversion("src.csv", "r.set", kBindings, kAccept, fs);
  EXPECT_EQ(fs.files["r.set"].bytes, first);
}

TEST(Run, least_number_of_lines) {
  // Empty lines count; a line break at the very end adds none.
  const std::string records = RegistryText({"1;2;3;4;Mega;6", ""}, 3999);
  MemoryFileSystem fs;
  fs.Put("3999.csv", records);
  fs.Put("4000.csv", records + "\r\n");
  fs.Put("3999-no-final-break.csv", records.substr(0, records.size() - 2));
  EXPECT_EQ(RunError("3999.csv", "r.set", kBindings, fs), "В исходном файле слишком мало информации!");
  EXPECT_EQ(RunError("4000.csv", "r.set", kBindings, fs), "");
  EXPECT_EQ(RunConversion("4000.csv", "r.set", kBindings, kAccept, fs)->linesRead, 4000u);
  EXPECT_EQ(RunError("3999-no-final-break.csv", "r.set", kBindings, fs), "В исходном файле слишком мало информации!");
}

// Each failing check: its message, and the result file afterwards: whatever fails, an old
// result is left as it was.
TEST(Run, failures_leave_the_old_result_as_it_was) {
  const std::string good = RegistryText({"1;2;3;4;Mega;6"});
  const std::string noHeader = "ABC/ def;1\r\n" + good.substr(good.find('\n') + 1);
  const struct {
    const char* name;
    std::function<void(MemoryFileSystem&)> setUp;
    std::string source;
    std::vector<std::string> bindings;
    std::string message;
  } kCases[] = {
      {"missing source", [](MemoryFileSystem&) {}, "nothing.csv", kBindings, "Файл не найден: nothing.csv"},
      {"source is a folder", [](MemoryFileSystem& fs) { fs.folders.insert("dir"); }, "dir", kBindings,
       "Файл не найден: dir"},
      {"empty source name", [](MemoryFileSystem&) {}, "", kBindings, "Файл не найден: "},
      {"source locked", [](MemoryFileSystem& fs) { fs.files["src.csv"].openError = 32; }, "src.csv", kBindings,
       "Cannot open file \"/mem/src.csv\". error 32"},
      {"too short and no header", [](MemoryFileSystem& fs) { fs.Put("src.csv", "abc\r\n"); }, "src.csv", kBindings,
       "В исходном файле слишком мало информации!"},
      {"header in lower case", [&](MemoryFileSystem& fs) { fs.Put("src.csv", noHeader); }, "src.csv", kBindings,
       "Исходный файл не содержит необходимый заголовок!"},
      {"no bindings", [](MemoryFileSystem&) {}, "src.csv", {}, "Нет данных для сохранения в результирующий файл!"},
      {"bindings name no operator",
       [](MemoryFileSystem&) {},
       "src.csv",
       {"Megafon =1", "x", "Beeline="},
       "Нет данных для сохранения в результирующий файл!\n\n"
       "1 строка привязок без ИД ничего не привязывает\n"
       "Привязка «Megafon=1» не нашла ни одной записи"},
      {"result refuses replacement", [](MemoryFileSystem& fs) { fs.files["r.set"].deleteError = 5; }, "src.csv",
       kBindings, "Невозможно удалить файл \"r.set\": error 5"},
      {"result cannot be created", [](MemoryFileSystem& fs) { fs.createError = 3; }, "src.csv", kBindings,
       "Cannot create file \"/mem/r.set\". error 3"},
      {"disk fills up", [](MemoryFileSystem& fs) { fs.writeLimit = 10; }, "src.csv", kBindings, "Stream write error"},
      {"flush fails", [](MemoryFileSystem& fs) { fs.flushFails = true; }, "src.csv", kBindings, "Stream write error"},
      // The new result is written before the old one is replaced: a failed write is reported
      // first.
      {"disk full and a result that refuses replacement",
       [](MemoryFileSystem& fs) {
         fs.writeLimit = 10;
         fs.files["r.set"].deleteError = 5;
       },
       "src.csv", kBindings, "Stream write error"},
  };
  for (const auto& c : kCases) {
    MemoryFileSystem fs;
    fs.Put("src.csv", good);
    fs.Put("r.set", "old");
    c.setUp(fs);
    EXPECT_EQ(RunError(c.source, "r.set", c.bindings, fs), c.message) << c.name;
    ASSERT_EQ(fs.files.count("r.set"), 1u) << c.name;
    EXPECT_EQ(fs.files["r.set"].bytes, "old") << c.name;
  }
}

// The source named again as the result, or reached another way (a link either way, another
// name of the file its open found), is refused before anything changes; a copy of its bytes
// is not the source, nor is another name where the system tells no identity. The source's
// checks come first, as for any result name.
TEST(Run, the_source_is_never_the_result) {
  const std::string registry = RegistryText({"1;2;3;4;Mega;6"});
  const struct {
    const char* source;
    const char* result;
    std::function<void(MemoryFileSystem&)> setUp;
    bool refused;
  } kCases[] = {
      {"src.csv", "src.csv", {}, true},
      {"src.csv", "link.csv", [](MemoryFileSystem& fs) { fs.links["link.csv"] = "src.csv"; }, true},
      {"link.csv", "src.csv", [](MemoryFileSystem& fs) { fs.links["link.csv"] = "src.csv"; }, true},
      {"src.csv", "other-name.csv", [](MemoryFileSystem& fs) { fs.files["other-name.csv"] = fs.files["src.csv"]; },
       true},
      {"src.csv", "copy.csv", [&](MemoryFileSystem& fs) { fs.Put("copy.csv", registry); }, false},
      {"src.csv", "r.set", [](MemoryFileSystem& fs) { fs.files["src.csv"].id.reset(); }, false},
      {"src.csv", "r.set",
       [](MemoryFileSystem& fs) {
         fs.Put("r.set", "old");
         fs.files["src.csv"].id.reset();
         fs.files["r.set"].id.reset();
       },
       false},
  };
  for (const auto& c : kCases) {
    const std::string name = std::string(c.source) + " -> " + c.result;
    MemoryFileSystem fs;
    fs.Put("src.csv", registry);
    if (c.setUp) c.setUp(fs);
    const std::size_t files = fs.files.size();
    const std::string message = RunError(c.source, c.result, kBindings, fs);
    EXPECT_EQ(fs.files["src.csv"].bytes, registry) << name;
    if (c.refused) {
      EXPECT_EQ(message, std::string("Результирующий файл совпадает с исходным файлом: ") + c.result) << name;
      EXPECT_EQ(fs.files.size(), files) << name;
      EXPECT_EQ(RunError(c.source, c.result, {}, fs), "Нет данных для сохранения в результирующий файл!") << name;
    } else {
      EXPECT_EQ(message, "") << name;
      EXPECT_EQ(fs.files[c.result].bytes, "1;2;3;4;Mega;6;453315258\r\n") << name;
    }
  }
}

// A run asks about the source only by the open that reads it, and about the result's name
// once before it opens the old result to compare it.
TEST(Run, asks_about_each_name_once) {
  MemoryFileSystem fs;
  fs.Put("src.csv", RegistryText({"1;2;3;4;Mega;6"}));
  fs.Put("r.set", "1;2;3;4;Mega;6;453315258\r\n");
  ASSERT_TRUE(RunConversion("src.csv", "r.set", kBindings, kAccept, fs));
  const std::map<std::string, std::size_t> asked = {{"r.set", 2}, {"src.csv", 1}};
  EXPECT_EQ(fs.asked, asked);
}

TEST(Run, a_device_fifo_or_socket_is_never_replaced) {
  MemoryFileSystem fs;
  fs.Put("src.csv", RegistryText({"1;2;3;4;Mega;6"}));
  fs.specials.insert("/dev/stdout");
  EXPECT_EQ(RunError("src.csv", "/dev/stdout", kBindings, fs),
            "Cannot create file \"/mem//dev/stdout\". It is a device, FIFO, socket or open stream, not a file");
  EXPECT_EQ(fs.specials.count("/dev/stdout"), 1u);
  EXPECT_EQ(fs.files.count("/dev/stdout"), 0u);
  // The source's checks come first, as for any result name.
  EXPECT_EQ(RunError("src.csv", "/dev/stdout", {}, fs), "Нет данных для сохранения в результирующий файл!");
}

TEST(Run, checks_come_in_order) {
  MemoryFileSystem fs;
  fs.folders.insert("result-folder");
  // A missing source is reported before a result name that could never be written.
  EXPECT_EQ(RunError("nothing.csv", "result-folder", kBindings, fs), "Файл не найден: nothing.csv");
  // The result name is looked at only after every record line has been processed.
  fs.Put("src.csv", RegistryText({"1;2;3;4;Mega;6"}));
  EXPECT_EQ(RunError("src.csv", "result-folder", {}, fs), "Нет данных для сохранения в результирующий файл!");
  EXPECT_EQ(RunError("src.csv", "result-folder", kBindings, fs), "Cannot create file \"/mem/result-folder\". error 21");
}

// The old result is compared before it is replaced, and replaced as before whatever it holds.
TEST(Run, tells_what_the_new_result_changes_and_replaces_the_old_one) {
  const std::string source = RegistryText({"1;2;3;4;Mega;6", "1;2;3;4;Beeline;7", "1;2;3;4;Mega;6"});
  const std::string result = "1;2;3;4;Mega;6;453315258\r\n1;2;3;4;Beeline;7;890983449\r\n1;2;3;4;Mega;6;453315258\r\n";
  const struct {
    const char* name;
    std::string old;
    conversion::Changes::Old compared;
    std::size_t added, removed;
  } kCases[] = {
      {"the same lines moved",
       "1;2;3;4;Mega;6;453315258\r\n1;2;3;4;Mega;6;453315258\r\n1;2;3;4;Beeline;7;890983449\r\n",
       conversion::Changes::Old::Compared, 0, 0},
      {"other lines", "1;2;3;4;Mega;6;453315258\r\n1;2;3;4;Beeline;7;1\r\n1;2;3;4;Beeline;8;1\r\n",
       conversion::Changes::Old::Compared, 2, 2},
      {"a registry", source, conversion::Changes::Old::NotAResult, 0, 0},
      {"binary bytes", std::string("\0\1\2\r\n", 5), conversion::Changes::Old::NotAResult, 0, 0},
  };
  for (const auto& c : kCases) {
    MemoryFileSystem fs;
    fs.Put("src.csv", source);
    fs.Put("r.set", c.old);
    const conversion::Summary summary = *RunConversion("src.csv", "r.set", kBindings, kAccept, fs);
    EXPECT_EQ(summary.changes.old, c.compared) << c.name;
    EXPECT_EQ(summary.changes.added, c.added) << c.name;
    EXPECT_EQ(summary.changes.removed, c.removed) << c.name;
    EXPECT_EQ(fs.files["r.set"].bytes, result) << c.name;
  }
  MemoryFileSystem fs;
  fs.Put("src.csv", source);
  EXPECT_EQ(RunConversion("src.csv", "r.set", kBindings, kAccept, fs)->changes.old, conversion::Changes::Old::None);
}

// A replacement that takes a twentieth of a provider's numbers or more, or one of a file that
// is no result, is asked about first with what it changes; a refusal leaves the old file as it
// was, and a smaller loss is not asked about.
TEST(Run, asks_before_a_provider_loses_numbers_or_a_file_is_lost) {
  // Mega keeps 900 0-99 (100 numbers) and 901 0-899 (900) of the 1,000 it had on 901 0-999.
  const std::string source = RegistryText({"900;0;99;100;Mega;Moscow", "901;0;899;900;Mega;Tver"});
  const struct {
    const char* name;
    std::string old;
    bool asked;
  } kCases[] = {
      {"a twentieth lost", "900;0;99;100;Mega;Moscow;453315258\r\n901;0;999;1000;Mega;Tver;453315258\r\n", true},
      {"less than a twentieth lost", "900;0;99;100;Mega;Moscow;453315258\r\n901;0;901;902;Mega;Tver;453315258\r\n",
       false},
      {"every number lost", "902;0;9;10;Mega;Omsk;1\r\n", true},
      {"no result", "АВС/ DEF;От;До\r\n", true},
      {"an empty file", "", false},
  };
  for (const auto& c : kCases) {
    for (const bool yes : {false, true}) {
      MemoryFileSystem fs;
      fs.Put("src.csv", source);
      fs.Put("r.set", c.old);
      std::vector<conversion::Changes> asked;
      const auto summary = RunConversion(
          "src.csv", "r.set", kBindings,
          [&](const conversion::Changes& changes) {
            asked.push_back(changes);
            return yes;
          },
          fs);
      EXPECT_EQ(asked.size(), c.asked ? 1u : 0u) << c.name;
      const bool replaced = yes || !c.asked;
      EXPECT_EQ(summary.has_value(), replaced) << c.name;
      EXPECT_EQ(fs.files["r.set"].bytes,
                replaced ? "900;0;99;100;Mega;Moscow;453315258\r\n901;0;899;900;Mega;Tver;453315258\r\n" : c.old)
          << c.name;
      // No new file left beside the old one; the old one kept as the backup when replaced.
      EXPECT_EQ(fs.files.size(), replaced ? 3u : 2u) << c.name;
      if (replaced) {
        EXPECT_EQ(fs.files["r.set.bak"].bytes, c.old) << c.name;
      }
      if (summary && !asked.empty()) {
        EXPECT_EQ(summary->changes, asked[0]) << c.name;
      }
    }
  }
}

// An old result that cannot be read, or a folder of its name, changes none of the run's
// messages.
TEST(Run, an_old_result_that_cannot_be_read_or_is_a_folder) {
  MemoryFileSystem fs;
  fs.Put("src.csv", RegistryText({"1;2;3;4;Mega;6"}));
  fs.Put("r.set", "old");
  fs.files["r.set"].openError = 32;
  EXPECT_EQ(RunConversion("src.csv", "r.set", kBindings, kAccept, fs)->changes.old,
            conversion::Changes::Old::Unreadable);
  EXPECT_EQ(fs.files["r.set"].bytes, "1;2;3;4;Mega;6;453315258\r\n");
  fs.Put("r.set", "old");
  fs.files["r.set"].openError = 32;
  fs.files["r.set"].deleteError = 5;
  EXPECT_EQ(RunError("src.csv", "r.set", kBindings, fs), "Невозможно удалить файл \"r.set\": error 5");
  EXPECT_EQ(fs.files["r.set"].bytes, "old");
  fs.folders.insert("folder");
  EXPECT_EQ(RunError("src.csv", "folder", kBindings, fs), "Cannot create file \"/mem/folder\". error 21");
}

// A file at the result's name larger than any result compared would be lost whole: it is
// asked about as a file that is no result, and kept as the backup when replaced.
TEST(Run, a_huge_old_file_is_asked_about_as_no_result) {
  testing_support::TempFolder dir;
  const std::string source = dir.Write("Kody_DEF-9kh.csv", RegistryText({"1;2;3;4;Mega;6"}));
  const std::string result = dir.Write("DEFCodes.set", "");
  std::filesystem::resize_file(result, conversion::kMostCompared + 1);  // takes no disk
  for (const bool yes : {false, true}) {
    std::vector<conversion::Changes::Old> asked;
    const auto summary = RunConversion(source, result, kBindings, [&](const conversion::Changes& changes) {
      asked.push_back(changes.old);
      return yes;
    });
    EXPECT_EQ(asked, std::vector<conversion::Changes::Old>{conversion::Changes::Old::NotAResult});
    EXPECT_EQ(summary.has_value(), yes);
  }
  EXPECT_EQ(dir.Read("DEFCodes.set"), "1;2;3;4;Mega;6;453315258\r\n");
  EXPECT_EQ(std::filesystem::file_size(dir.File("DEFCodes.set.bak")), conversion::kMostCompared + 1);
}

// The file a result replaces is kept beside it as NAME.bak, an older one replaced, and the
// run says so; a result equal to the old file byte for byte replaces nothing and leaves the
// backup as it was; a dry run tells what it would keep and changes nothing.
TEST(Run, keeps_the_old_result_as_the_backup) {
  MemoryFileSystem fs;
  fs.Put("src.csv", RegistryText({"1;2;3;4;Mega;6", "1;2;3;4;Beeline;7"}));
  const std::string both = "1;2;3;4;Mega;6;453315258\r\n1;2;3;4;Beeline;7;890983449\r\n";
  EXPECT_EQ(RunConversion("src.csv", "r.set", kBindings, kAccept, fs)->kept, "");
  EXPECT_EQ(fs.files.count("r.set.bak"), 0u);
  const std::optional<platform::FileId> first = fs.files["r.set"].id;
  EXPECT_EQ(RunConversion("src.csv", "r.set", {"Mega=453315258"}, kAccept, fs)->kept, "r.set.bak");
  EXPECT_EQ(fs.files["r.set"].bytes, "1;2;3;4;Mega;6;453315258\r\n");
  EXPECT_EQ(fs.files["r.set.bak"].bytes, both);
  EXPECT_EQ(fs.files["r.set.bak"].id, first);  // the file itself, not a copy
  // One generation: the backup before is replaced.
  EXPECT_EQ(RunConversion("src.csv", "r.set", kBindings, kAccept, fs)->kept, "r.set.bak");
  EXPECT_EQ(fs.files["r.set.bak"].bytes, "1;2;3;4;Mega;6;453315258\r\n");

  const conversion::Summary same = *RunConversion("src.csv", "r.set", kBindings, kAccept, fs);
  EXPECT_TRUE(same.changes.identical);
  EXPECT_EQ(same.kept, "");
  EXPECT_EQ(fs.files["r.set"].bytes, both);
  EXPECT_EQ(fs.files["r.set.bak"].bytes, "1;2;3;4;Mega;6;453315258\r\n");

  const conversion::Conversion conversion =
      conversion::ConvertRegistry("src.csv", {"Beeline=1"}, conversion::SourceFormat::Auto, fs);
  const conversion::Replacement dry =
      conversion::ReplaceResult("src.csv", "r.set", conversion, conversion::ChangeDetail::Counts, false, kAccept, fs);
  EXPECT_EQ(dry.kept, "r.set.bak");
  EXPECT_FALSE(dry.replaced);
  EXPECT_EQ(fs.files["r.set"].bytes, both);
  EXPECT_EQ(fs.files["r.set.bak"].bytes, "1;2;3;4;Mega;6;453315258\r\n");
}

// A backup that cannot be made stops the run before anything is replaced, the old result
// and the backup's name as they were; a fault after the backup was made leaves the result
// whole, the old one. A link at the backup's name is replaced, the file it leads to never
// written.
TEST(Run, a_backup_that_cannot_be_made_replaces_nothing) {
  const struct {
    const char* name;
    std::function<void(MemoryFileSystem&)> setUp;
    std::string message;
    const char* backup;  // what the backup's name holds afterwards
  } kCases[] = {
      {"a folder", [](MemoryFileSystem& fs) { fs.folders.insert("r.set.bak"); },
       "Cannot create file \"/mem/r.set.bak\". It is a folder, device, FIFO or socket, not a file", nullptr},
      {"a FIFO", [](MemoryFileSystem& fs) { fs.specials.insert("r.set.bak"); },
       "Cannot create file \"/mem/r.set.bak\". It is a folder, device, FIFO or socket, not a file", nullptr},
      {"a file system without links", [](MemoryFileSystem& fs) { fs.backupError = 1; },
       "Cannot create file \"/mem/r.set.bak\". error 1", "older"},
      {"a fault between the two steps", [](MemoryFileSystem& fs) { fs.replaceError = 16; },
       "Невозможно удалить файл \"r.set\": error 16", "old"},
  };
  for (const auto& c : kCases) {
    MemoryFileSystem fs;
    fs.Put("src.csv", RegistryText({"1;2;3;4;Mega;6"}));
    fs.Put("r.set", "old");
    fs.Put("r.set.bak", "older");
    c.setUp(fs);
    if (!c.backup) fs.files.erase("r.set.bak");
    EXPECT_EQ(RunError("src.csv", "r.set", kBindings, fs), c.message) << c.name;
    EXPECT_EQ(fs.files["r.set"].bytes, "old") << c.name;
    if (c.backup) {
      EXPECT_EQ(fs.files["r.set.bak"].bytes, c.backup) << c.name;
    }
    EXPECT_EQ(fs.folders.count("r.set.bak") + fs.specials.count("r.set.bak"), c.backup ? 0u : 1u) << c.name;
  }
  MemoryFileSystem fs;
  fs.Put("src.csv", RegistryText({"1;2;3;4;Mega;6"}));
  fs.Put("r.set", "old");
  fs.Put("victim.txt", "victim");
  fs.links["r.set.bak"] = "victim.txt";
  EXPECT_EQ(RunError("src.csv", "r.set", kBindings, fs), "");
  EXPECT_EQ(fs.files["r.set.bak"].bytes, "old");
  EXPECT_EQ(fs.links.count("r.set.bak"), 0u);
  EXPECT_EQ(fs.files["victim.txt"].bytes, "victim");
}

TEST(Run, real_files) {
  testing_support::TempFolder dir;
  const std::string source = dir.Write("Kody_DEF-9kh.csv", RegistryText({"1;2;3;4;Mega;6"}));
  const std::string result = dir.File("Результат.set");
  RunConversion(source, result, kBindings, kAccept);
  EXPECT_EQ(dir.Read("Результат.set"), "1;2;3;4;Mega;6;453315258\r\n");

  const std::string unwritable = dir.File("no-such-folder/DEFCodes.set");
  const std::string message = RunError(source, unwritable, kBindings, platform::RealFileSystem());
  const std::string expected = "Cannot create file \"" + platform::RealFileSystem().FullPath(unwritable) + "\". ";
  EXPECT_EQ(message.substr(0, expected.size()), expected);
  EXPECT_GT(message.size(), expected.size());
  EXPECT_NE(message.back(), '.');
}

// The registry file reached by another path, a link or another name of it, as the result or
// as the source, is refused and left as it was, and nothing is written beside it.
TEST(Run, the_source_by_another_way_is_never_the_result) {
  testing_support::TempFolder dir;
  const std::string registry = RegistryText({"1;2;3;4;Mega;6"});
  const std::string source = dir.Write("Kody_DEF-9kh.csv", registry);
  std::filesystem::create_directory(dir.File("sub"));
  std::filesystem::create_hard_link(source, dir.File("hard.csv"));
  std::vector<std::pair<std::string, std::string>> cases = {
      {source, dir.File("sub/../Kody_DEF-9kh.csv")},
      {dir.File("sub/../Kody_DEF-9kh.csv"), source},
      {source, dir.File("hard.csv")},
      {dir.File("hard.csv"), source},
  };
#ifndef _WIN32
  std::filesystem::create_symlink(source, dir.File("sym.csv"));
  std::filesystem::create_directory_symlink(dir.path(), dir.File("sub/folder"));
  cases.insert(cases.end(), {{source, dir.File("sym.csv")},
                             {dir.File("sym.csv"), source},
                             {source, dir.File("sub/folder/Kody_DEF-9kh.csv")},
                             {dir.File("sub/folder/sym.csv"), dir.File("hard.csv")}});
#endif
  const std::vector<std::string> names = dir.Names();
  for (const auto& [from, to] : cases) {
    EXPECT_EQ(RunError(from, to, kBindings, platform::RealFileSystem()),
              "Результирующий файл совпадает с исходным файлом: " + to)
        << from << " -> " << to;
    EXPECT_EQ(dir.Read("Kody_DEF-9kh.csv"), registry);
    EXPECT_EQ(dir.Names(), names);
  }
}

}  // namespace
