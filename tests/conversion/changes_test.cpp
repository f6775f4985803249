/*
 * Compares an old result file held in memory with a new result text and checks the lines added and
 * removed, per provider ID and in total. Compare puts the old bytes into a MemoryFileSystem and
 * runs CompareWithOld once with the default piece size, then with small pieces, requiring equal
 * answers. Text gives both sides the CR LF form, so that cases can be written as lists of record
 * constants. Old files that cannot be compared must end in an outcome of their own. The sentence
 * made from an outcome is checked apart, on Changes filled in by hand.
 */
#include "conversion/changes.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"
#include "support/registry_text.h"

namespace {

using conversion::ChangeDetail;
using conversion::Changes;
using conversion::CompareWithOld;
using conversion::ProviderChanges;
using testing_support::MemoryFileSystem;

// Result lines, each a record of six fields, ";" and a provider ID.
const std::string kMegaMoscow = "900;0;99;100;Mega;Moscow;1";
const std::string kMegaTver = "901;0;99;100;Mega;Tver;1";
const std::string kBeeOmsk = "902;0;99;100;Bee;Omsk;2";
const std::string kBeePerm = "903;0;99;100;Bee;Perm;2";
const std::string kEmptySixth = "904;0;99;100;Other;;;3";  // six fields, the last empty, then ";3"
// This line and the next repeat the records of kMegaMoscow and kMegaTver under other IDs. The ID
// is part of the compared line, so the change shows as a removal under 1 and an addition under 10
// or 2.
const std::string kMegaMoscowAs10 = "900;0;99;100;Mega;Moscow;10";
const std::string kMegaTverAs2 = "901;0;99;100;Mega;Tver;2";

// The lines, each followed by CR LF.
std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its CR LF too, and an empty list gives an empty text. Cases that need an
  // unfinished last line append it by hand.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The changes of `result` against an old file of the bytes `old`, the same however small
// the pieces it is read in.
Changes Compare(const std::string& old, const std::string& result, ChangeDetail detail = ChangeDetail::Lines,
                std::uint64_t mostBytes = conversion::kMostCompared) {
  MemoryFileSystem fs;
  fs.Put("old.set", old);
  const Changes changes = CompareWithOld("old.set", result, detail, fs, mostBytes);
  // One-byte pieces part each CR from its LF, so a line and its break have to be carried over from
  // one read to the next.
  for (std::size_t pieceSize : {1, 2, 5}) {
    fs.pieceSize = pieceSize;
    EXPECT_EQ(CompareWithOld("old.set", result, detail, fs, mostBytes), changes) << "pieces of " << pieceSize;
  }
  // Checked after all four runs: comparing must leave the old file's bytes as they were.
  EXPECT_EQ(fs.files["old.set"].bytes, old);
  return changes;
}

// Order does not matter, but the number of copies does. In "a line twice counts twice" kMegaMoscow
// goes from one copy to three, which gives ID 1 two added lines, and kBeeOmsk goes from two to
// one, which gives ID 2 one removed line. A provider whose lines all match gets no entry.
TEST(Changes, lines_added_removed_repeated_and_moved) {
  const struct {
    const char* name;
    std::vector<std::string> old;
    std::vector<std::string> result;
    std::vector<ProviderChanges> providers;  // in numeric order of their IDs
  } kCases[] = {
      {"identical", {kMegaMoscow, kMegaTver, kBeeOmsk}, {kMegaMoscow, kMegaTver, kBeeOmsk}, {}},
      {"moved", {kMegaMoscow, kMegaTver, kBeeOmsk}, {kBeeOmsk, kMegaTver, kMegaMoscow}, {}},
      {"added and removed",
       {kMegaMoscow, kMegaTver, kBeeOmsk},
       {kMegaMoscow, kBeePerm, kBeeOmsk, kEmptySixth},
       {{"1", 0, 1, {}, {kMegaTver}}, {"2", 1, 0, {kBeePerm}, {}}, {"3", 1, 0, {kEmptySixth}, {}}}},
      {"a line twice counts twice",
       {kMegaMoscow, kBeeOmsk, kBeeOmsk, kBeePerm},
       {kMegaMoscow, kMegaMoscow, kBeeOmsk, kBeePerm, kMegaMoscow},
       {{"1", 2, 0, {kMegaMoscow, kMegaMoscow}, {}}, {"2", 0, 1, {}, {kBeeOmsk}}}},
      {"to another ID; IDs in numeric order",
       {kMegaMoscow, kMegaTver, kBeeOmsk},
       {kBeeOmsk, kMegaMoscowAs10, kMegaTverAs2},
       {{"1", 0, 2, {}, {kMegaMoscow, kMegaTver}},
        {"2", 1, 0, {kMegaTverAs2}, {}},
        {"10", 1, 0, {kMegaMoscowAs10}, {}}}},
      {"an empty old file", {}, {kMegaMoscow, kBeeOmsk}, {{"1", 1, 0, {kMegaMoscow}, {}}, {"2", 1, 0, {kBeeOmsk}, {}}}},
      {"more lines behind the same ones", {kMegaMoscow}, {kMegaMoscow, kMegaTver}, {{"1", 1, 0, {kMegaTver}, {}}}},
      {"fewer lines",
       {kMegaMoscow, kMegaTver, kBeeOmsk},
       {kMegaMoscow},
       {{"1", 0, 1, {}, {kMegaTver}}, {"2", 0, 1, {}, {kBeeOmsk}}}},
  };
  for (const auto& c : kCases) {
    const Changes changes = Compare(Text(c.old), Text(c.result));
    EXPECT_EQ(changes.old, Changes::Old::Compared) << c.name;
    EXPECT_EQ(changes.providers, c.providers) << c.name;
    // The totals must be the sums over the providers; with no providers both are 0.
    std::size_t added = 0, removed = 0;
    for (const ProviderChanges& p : c.providers) added += p.added, removed += p.removed;
    EXPECT_EQ(changes.added, added) << c.name;
    EXPECT_EQ(changes.removed, removed) << c.name;

    // Counts must give the same IDs and numbers as Lines, but leave both lists of lines empty.
    const Changes counts = Compare(Text(c.old), Text(c.result), ChangeDetail::Counts);
    // An ASSERT, because the loop below indexes both vectors with one counter.
    ASSERT_EQ(counts.providers.size(), c.providers.size()) << c.name;
    for (std::size_t i = 0; i < c.providers.size(); ++i) {
      EXPECT_EQ(counts.providers[i].providerId, c.providers[i].providerId) << c.name;
      EXPECT_EQ(counts.providers[i].added, c.providers[i].added) << c.name;
      EXPECT_EQ(counts.providers[i].removed, c.providers[i].removed) << c.name;
      EXPECT_TRUE(counts.providers[i].addedLines.empty() && counts.providers[i].removedLines.empty()) << c.name;
    }
  }
}

// Many lines, most the same in the same order, a few changed far apart: the lines before
// the first change are passed over as they are, the rest found by their text.
TEST(Changes, long_results_that_differ_in_a_few_lines) {
  std::vector<std::string> old, result;
  // The counter stands in two fields, so the 20000 lines all differ and each has exactly one
  // partner.
  for (int i = 0; i < 20000; ++i)
    old.push_back(std::to_string(i) + ";0;99;100;Mega;Region " + std::to_string(i) + ";1");
  result = old;
  // The appended digit turns the final ";1" into ";10": the old line is lost to ID 1 and a new one
  // appears under ID 10.
  result[7000] += "0";
  // A second copy of a line the old file holds once, which counts as one line added under ID 1.
  result.push_back(result[3]);
  // Only the order changes here, so neither line may show up in the expected changes.
  std::swap(result[9000], result[19000]);
  const Changes changes = Compare(Text(old), Text(result));
  EXPECT_EQ(changes.providers,
            (std::vector<ProviderChanges>{{"1", 1, 1, {old[3]}, {old[7000]}}, {"10", 1, 0, {old[7000] + "0"}, {}}}));
}

// One bad line, or one byte too many at the end, rejects the whole file, and no provider is
// listed. An empty sixth field needs a semicolon of its own before the ID: "Other;;;3" is taken as
// a result line above, while "Mega;;1" here is not.
TEST(Changes, a_file_that_is_not_a_result_is_not_compared) {
  const std::string result = Text({kMegaMoscow, kBeeOmsk});
  const struct {
    const char* name;
    // A std::string, because the binary case holds NUL bytes and has to state its length of 11.
    std::string old;
  } kCases[] = {
      {"a registry", testing_support::RegistryText({"900;0;99;100;Mega;Moscow"})},
      {"lines ending LF", kMegaMoscow + "\n" + kBeeOmsk + "\n"},
      {"binary bytes", std::string("\x7F"
                                   "ELF\x02\x01\x01\x00\x00\r\n",
                                   11)},
      {"the result, then a NUL", result + std::string(1, '\0')},
      {"the result, then a CR alone", result + "x;\r"},
      {"a CR without its LF in a line", kMegaMoscow + "\r" + kBeeOmsk + "\r\n"},
      {"the last line without CR LF", result + kBeePerm},
      {"six fields and no ID", Text({"900;0;99;100;Mega;Moscow"})},
      {"five fields, an empty one at the end and an ID", Text({"900;0;99;100;Mega;;1"})},
      {"one line of no result among results", Text({kMegaMoscow, "text", kBeeOmsk})},
  };
  for (const auto& c : kCases) {
    const Changes changes = Compare(c.old, result);
    EXPECT_EQ(changes.old, Changes::Old::NotAResult) << c.name;
    EXPECT_TRUE(changes.providers.empty()) << c.name;
  }
}

TEST(Changes, no_old_file_an_unreadable_one_and_one_too_large) {
  const std::string result = Text({";;;;;x;1"});  // ten bytes
  MemoryFileSystem fs;
  fs.folders.insert("folder");
  fs.specials.insert("fifo");
  fs.Put("locked.set", result);
  // Makes opening fail although the file exists, which must be told apart from having no old file.
  fs.files["locked.set"].openError = 32;
  // A folder or a special file under the old name counts as no old file at all, just like a
  // missing one.
  for (const char* name : {"missing.set", "folder", "fifo"}) {
    EXPECT_EQ(CompareWithOld(name, result, ChangeDetail::Counts, fs).old, Changes::Old::None) << name;
  }
  const Changes locked = CompareWithOld("locked.set", result, ChangeDetail::Counts, fs);
  EXPECT_EQ(locked.old, Changes::Old::Unreadable);
  EXPECT_EQ(locked.readError, "error 32");

  // The limit is inclusive: ten bytes against a limit of 10 are compared, and the eleven of the
  // next case are too many.
  EXPECT_EQ(Compare(result, result, ChangeDetail::Counts, 10).old, Changes::Old::Compared);
  EXPECT_EQ(Compare(Text({";;;;;x;12"}), result, ChangeDetail::Counts, 10).old, Changes::Old::TooLarge);
  // A file that grows past the limit after its size was told is not read further.
  fs.Put("growing.set", std::string(1000, ';'));
  // The told size of 5 passes the limit of 10, so only counting the bytes during reading can catch
  // the real 1000.
  fs.files["growing.set"].sizeHint = 5;
  // With pieces of four bytes the limit is passed within the third piece: 4, 8, 12.
  fs.pieceSize = 4;
  EXPECT_EQ(CompareWithOld("growing.set", result, ChangeDetail::Counts, fs, 10).old, Changes::Old::TooLarge);
}

TEST(Changes, the_line_of_the_success_box) {
  // Sets just the outcome, the totals and the error text; the providers stay empty, so the
  // sentence has to come from these four fields.
  const auto Of = [](Changes::Old old, std::size_t added, std::size_t removed, std::string readError = "") {
    Changes changes;
    changes.old = old;
    changes.added = added;
    changes.removed = removed;
    changes.readError = std::move(readError);
    return conversion::DescribeChanges(changes);
  };
  EXPECT_EQ(Of(Changes::Old::None, 0, 0), "");
  EXPECT_EQ(Of(Changes::Old::Compared, 0, 0), "Файл не изменился");
  EXPECT_EQ(Of(Changes::Old::Compared, 21, 0), "По сравнению с прежним файлом: добавлено строк: 21, удалено строк: 0");
  EXPECT_EQ(Of(Changes::Old::Compared, 0, 1), "По сравнению с прежним файлом: добавлено строк: 0, удалено строк: 1");
  EXPECT_EQ(Of(Changes::Old::Unreadable, 0, 0, "Отказано в доступе"),
            "Прежний файл не сравнивался: его не удалось прочитать (Отказано в доступе)");
  // Without an error text the brackets are dropped as well.
  EXPECT_EQ(Of(Changes::Old::Unreadable, 0, 0), "Прежний файл не сравнивался: его не удалось прочитать");
  EXPECT_EQ(Of(Changes::Old::TooLarge, 0, 0), "Прежний файл не сравнивался: он больше 256 МиБ");
  EXPECT_EQ(Of(Changes::Old::NotAResult, 0, 0), "Прежний файл не сравнивался: это не файл результата");
}

}  // namespace
