/*
 * Checks how CompareWithOld tells what a new result changes against the old file: which numbers
 * each provider ID gains or loses, and who holds the lost ones now. Most tests go through Compare,
 * which repeats a comparison with small read pieces and with counts alone, so a case also covers
 * those paths. Other tests cover old files that are missing, unreadable, too large or no result,
 * and the loss from which consent is needed. The last one sets random results against a plain
 * count over sets of numbers.
 */
#include "conversion/changes/changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "conversion/changes/range_sets.h"

#include "support/memory_file_system.h"
#include "support/registry_text.h"

namespace {

using conversion::Changes;
using conversion::CompareWithOld;
using conversion::Holder;
using conversion::NumberRange;
using conversion::ProviderChanges;
using conversion::RemovedRange;
using testing_support::MemoryFileSystem;

// The lines, each followed by CR LF.
std::string Text(const std::vector<std::string>& lines) {
  // No lines give an empty text, which serves as an old file of zero bytes.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The changes of `result` against an old file of the bytes `old`, the same however small
// the pieces it is read in.
Changes Compare(const std::string& old, const std::string& result,
                std::uint64_t mostBytes = conversion::kMostCompared) {
  // The first comparison reads with the file system's default piece size, and its outcome is the
  // measure for the repeats below.
  MemoryFileSystem fs;
  fs.Put("old.set", old);
  const Changes changes =
      CompareWithOld("old.set", fs.FactsOf("old.set"), result, conversion::ChangeDetail::Ranges, fs, mostBytes);
  // Pieces of 1 byte split each CR LF, and 2 and 5 shift where the cuts fall in a line. The size
  // stays at 5 for the comparison by counts further down.
  for (std::size_t pieceSize : {1, 2, 5}) {
    fs.pieceSize = pieceSize;
    EXPECT_EQ(CompareWithOld("old.set", fs.FactsOf("old.set"), result, conversion::ChangeDetail::Ranges, fs, mostBytes),
              changes)
        << "pieces of " << pieceSize;
  }
  // Comparing must leave the old file's bytes as they were.
  EXPECT_EQ(fs.files["old.set"].bytes, old);
  // The counts alone: the same, without the ranges but those that no ID holds.
  Changes counts = changes;
  // The expected counts are derived from the full answer. Holders stay in place, because a removed
  // range names its holder by index and the filter looks it up there.
  for (ProviderChanges& p : counts.providers) {
    p.addedRanges.clear();
    std::erase_if(p.removedRanges,
                  [&](const RemovedRange& r) { return p.holders[r.holder].kind != Holder::Kind::NotPlaced; });
  }
  EXPECT_EQ(CompareWithOld("old.set", fs.FactsOf("old.set"), result, conversion::ChangeDetail::Counts, fs, mostBytes),
            counts);
  return changes;
}

// The numbers given are those lost by the ID under test and now held by `id`, not all that `id`
// holds.
Holder ToId(const std::string& id, std::uint64_t numbers) { return {Holder::Kind::BoundId, id, "", "", numbers}; }
Holder Nowhere(std::uint64_t numbers) { return {Holder::Kind::NotPlaced, "", "", "", numbers}; }

// What one provider ID's numbers do, each range given as {first, last} of full numbers.
struct Expected {
  // For example, {"1", 100, 0, 50, ...} is an ID that had 100 numbers, gained none and lost 50. An
  // ID whose numbers are unchanged is left out, even if its lines were split or reordered.
  std::string id;
  // Distinct numbers, not lines: 0-99 twice and 50-149 make 150.
  std::uint64_t had, added, removed;
  std::vector<NumberRange> addedRanges;
  // Each range carries an index into `holders`. In the case of an ID gone, 0-9 and 20-29 point to
  // index 1 (ID 2), 10-19 to index 2 (ID 3) and 30-99 to index 0 (nobody).
  std::vector<RemovedRange> removedRanges;
  // Each holder appears once with the sum over its ranges, so ID 2 has 20 from two ranges of 10,
  // and all holders together add up to `removed`: 70 + 20 + 10 = 100.
  std::vector<Holder> holders;
};

TEST(Changes, numbers_added_removed_and_passed_on) {
  const struct {
    const char* name;
    std::vector<std::string> old;
    std::vector<std::string> result;
    std::vector<Expected> providers;  // in numeric order of their IDs
  } kCases[] = {
      {"ranges re-split, padded and reordered, the same numbers",
       {"900;0;99;100;Mega;Moscow;1", "901;0;9;10;Mega;Tver;1"},
       {"901;0000000;0000009;10;Mega;Tver;1", "900;0000050;0000099;50;Mega;Moscow;1",
        "900;0000000;0000049;50;Mega;Moscow;1"},
       {}},
      {"overlapping and repeated lines count once",
       {"900;0;99;100;Mega;M;1", "900;0;99;100;Mega;M;1", "900;50;149;100;Mega;M;1"},
       {"900;0;149;150;Mega;M;1"},
       {}},
      {"a range passes to another ID",
       {"900;0;99;100;Mega;M;1", "901;0;9;10;Bee;T;2"},
       {"900;0;49;50;Mega;M;1", "900;50;99;50;Bee;M;2", "901;0;9;10;Bee;T;2"},
       {{"1", 100, 0, 50, {}, {{{9000000050, 9000000099}, 0}}, {ToId("2", 50)}},
        {"2", 10, 50, 0, {{9000000050, 9000000099}}, {}, {}}}},
      {"a range leaves the result; IDs in numeric order",
       {"900;0;99;100;Mega;M;10", "901;0;9;10;Bee;T;2", "902;5;5;1;Bee;T;2"},
       {"900;0;99;100;Mega;M;10", "901;0;4;5;Bee;T;2"},
       {{"2", 11, 0, 6, {}, {{{9010000005, 9010000009}, 0}, {{9020000005, 9020000005}, 0}}, {Nowhere(6)}}}},
      {"an ID new and one gone, its numbers held by two",
       {"900;0;99;100;Mega;M;1"},
       {"900;0;9;10;Bee;M;2", "900;20;29;10;Bee;M;2", "900;10;19;10;Tele;M;3"},
       {{"1",
         100,
         0,
         100,
         {},
         {{{9000000000, 9000000009}, 1},
          {{9000000010, 9000000019}, 2},
          {{9000000020, 9000000029}, 1},
          {{9000000030, 9000000099}, 0}},
         {Nowhere(70), ToId("2", 20), ToId("3", 10)}},
        {"2", 0, 20, 0, {{9000000000, 9000000009}, {9000000020, 9000000029}}, {}, {}},
        {"3", 0, 10, 0, {{9000000010, 9000000019}}, {}, {}}}},
      {"an empty old file", {}, {"900;0;9;10;Mega;M;1"}, {{"1", 0, 10, 0, {{9000000000, 9000000009}}, {}, {}}}},
      {"more lines behind the same ones",
       {"900;0;9;10;Mega;M;1"},
       {"900;0;9;10;Mega;M;1", "900;10;19;10;Mega;M;1"},
       {{"1", 10, 10, 0, {{9000000010, 9000000019}}, {}, {}}}},
      {"lines longer than the blocks they are read in, control characters in a name",
       {"900;0;9;10;" + std::string(150, 'M') + ";M;1", "901;0;9;10;M\x01\x1F;M;2"},
       {"900;0;19;20;" + std::string(150, 'M') + ";M;1", "901;0;9;10;M\x01\x1F;M;2"},
       {{"1", 10, 10, 0, {{9000000010, 9000000019}}, {}, {}}}},
      {"a new line whose range is no digits routes nothing",
       {"900;0;9;10;Mega;M;1"},
       {"900;0;9;10;Mega;M;1", "x;y;z;10;Mega;M;1"},
       {}},
  };
  for (const auto& c : kCases) {
    const Changes changes = Compare(Text(c.old), Text(c.result));
    EXPECT_EQ(changes.old, Changes::Old::Compared) << c.name;
    // `identical` is about the bytes: re-split or reordered lines clear it even where no provider
    // changes.
    EXPECT_FALSE(changes.identical) << c.name;
    std::vector<ProviderChanges> providers;
    // The totals are sums over the IDs, so a number that passes from one ID to another counts in
    // both: the 50 that go from ID 1 to ID 2 are 50 added and 50 removed.
    std::uint64_t added = 0, removed = 0;
    for (const Expected& e : c.providers) {
      providers.push_back({e.id, e.had, e.added, e.removed, e.addedRanges, e.removedRanges, e.holders});
      added += e.added;
      removed += e.removed;
    }
    EXPECT_EQ(changes.providers, providers) << c.name;
    EXPECT_EQ(changes.added, added) << c.name;
    EXPECT_EQ(changes.removed, removed) << c.name;
  }
  const Changes same = Compare(Text({"900;0;9;10;Mega;M;1"}), Text({"900;0;9;10;Mega;M;1"}));
  EXPECT_TRUE(same.identical);
  EXPECT_TRUE(same.providers.empty());
}

// A loss of a twentieth of an ID's numbers or more needs the user's word, and so does an old
// file that is no result.
TEST(Changes, consent_from_a_twentieth_lost) {
  // The share is taken for each ID by itself. Losing all of Bee's 10 numbers needs consent, though
  // that is under a hundredth of the 1,010 in the file. The limit itself counts: 50 of 1,000 is
  // exactly a twentieth, 49 is just below.
  const std::string had = Text({"900;0;999;1000;Mega;M;1", "901;0;9;10;Bee;M;2"});
  const struct {
    std::string result;
    bool consent;
  } kCases[] = {
      {Text({"900;0;949;950;Mega;M;1", "901;0;9;10;Bee;M;2"}), true},        // 50 of 1,000
      {Text({"900;0;950;951;Mega;M;1", "901;0;9;10;Bee;M;2"}), false},       // 49 of 1,000
      {Text({"900;0;999;1000;Mega;M;1", "901;0;999;1000;Bee;M;2"}), false},  // only added
      {Text({"900;0;999;1000;Mega;M;1"}), true},                             // all of Bee's
  };
  for (const auto& c : kCases) EXPECT_EQ(Compare(had, c.result).NeedsConsent(), c.consent) << c.result;
  // A lone header line is no result, so replacing it needs consent, while an empty old file has
  // nothing to lose.
  EXPECT_TRUE(Compare("АВС/ DEF\r\n", had).NeedsConsent());
  EXPECT_FALSE(Compare("", had).NeedsConsent());
}

// Many lines, most the same in the same order, a few changed far apart.
TEST(Changes, long_results_that_differ_in_a_few_lines) {
  std::vector<std::string> old;
  // From equals To and differs from line to line, so these are 20000 distinct numbers, one a line.
  for (int i = 0; i < 20000; ++i)
    old.push_back(std::to_string(900 + i % 100) + ";" + std::to_string(i) + ";" + std::to_string(i) +
                  ";1;Mega;Region;1");
  std::vector<std::string> result = old;
  result[7000] = "900;7000;7000;1;Mega;Region;2";
  // Swapped lines hold the same numbers under the same ID, so they must leave no trace in the
  // providers.
  std::swap(result[9000], result[19000]);
  const Changes changes = Compare(Text(old), Text(result));
  EXPECT_EQ(changes.providers,
            (std::vector<ProviderChanges>{{"1", 20000, 0, 1, {}, {{{9000007000, 9000007000}, 0}}, {ToId("2", 1)}},
                                          {"2", 0, 1, 0, {{9000007000, 9000007000}}, {}, {}}}));
}

TEST(Changes, a_file_that_is_not_a_result_is_not_compared) {
  // These two lines also open several of the old files below, so a start that equals the new
  // result must not hide a bad line or ending behind it.
  const std::string kMega = "900;0;99;100;Mega;Moscow;1";
  const std::string kBee = "902;0;99;100;Bee;Omsk;2";
  const std::string result = Text({kMega, kBee});
  const struct {
    const char* name;
    std::string old;
  } kCases[] = {
      {"a registry", testing_support::RegistryText({"900;0;99;100;Mega;Moscow"})},
      {"lines ending LF", kMega + "\n" + kBee + "\n"},
      {"binary bytes", std::string("\x7F"
                                   "ELF\x02\x01\x01\x00\x00\r\n",
                                   11)},
      {"the result, then a NUL", result + std::string(1, '\0')},
      {"the result, then a CR alone", result + "x;\r"},
      {"a CR without its LF in a line", kMega + "\r" + kBee + "\r\n"},
      {"an LF without its CR after a long line", Text({"900;0;99;100;" + std::string(70, 'M') + ";M;1"}) + "\n"},
      {"a tab in a line", Text({kMega, "902;0;99;100;B\tee;Omsk;2"})},
      {"the last line without CR LF", result + kMega},
      {"six fields and no ID", Text({"900;0;99;100;Mega;Moscow"})},
      {"five fields, an empty one at the end and an ID", Text({"900;0;99;100;Mega;;1"})},
      {"one line of no result among results", Text({kMega, "text", kBee})},
      {"From not digits", Text({kMega, "900;1x;99;100;Mega;Moscow;1"})},
      {"From above To", Text({kMega, "900;99;0;100;Mega;Moscow;1"})},
      {"the new result's first lines, then one not digits", Text({kMega, kBee, "900;;;1;Mega;M;1"})},
  };
  for (const auto& c : kCases) {
    const Changes changes = Compare(c.old, result);
    EXPECT_EQ(changes.old, Changes::Old::NotAResult) << c.name;
    // One bad line rejects the whole file: no changes are given for the lines that could be read.
    EXPECT_TRUE(changes.providers.empty()) << c.name;
  }
}

TEST(Changes, no_old_file_an_unreadable_one_and_one_too_large) {
  const std::string result = Text({"1;2;3;;x;1"});  // twelve bytes
  MemoryFileSystem fs;
  fs.folders.insert("folder");
  fs.specials.insert("fifo");
  fs.Put("locked.set", result);
  // The file exists but fails to open, which must be told apart from having no old file.
  fs.files["locked.set"].openError = 32;
  // A missing name, a folder and a special file all count as no old file, not as an error.
  for (const char* name : {"missing.set", "folder", "fifo"}) {
    EXPECT_EQ(CompareWithOld(name, fs.FactsOf(name), result, conversion::ChangeDetail::Counts, fs).old,
              Changes::Old::None)
        << name;
  }
  const Changes locked =
      CompareWithOld("locked.set", fs.FactsOf("locked.set"), result, conversion::ChangeDetail::Counts, fs);
  EXPECT_EQ(locked.old, Changes::Old::Unreadable);
  EXPECT_EQ(locked.readError, "error 32");

  // The limit is inclusive: twelve bytes on both sides are still compared at a limit of 12, and
  // the thirteen-byte texts below are over it.
  EXPECT_EQ(Compare(result, result, 12).old, Changes::Old::Compared);
  // An old file larger than any result compared is no result either; a new result as large
  // is not compared.
  EXPECT_EQ(Compare(Text({"1;2;3;;x;12"}), result, 12).old, Changes::Old::NotAResult);
  EXPECT_EQ(Compare(result, Text({"1;2;3;;x;12"}), 12).old, Changes::Old::TooLarge);
  // A file that grows past the limit after its size was told is not read further.
  fs.Put("growing.set", std::string(1000, ';'));
  // The size told, 5, is within the limit of 12 while 1000 bytes are there. At 4 bytes a piece the
  // total passes 12 with the fourth piece.
  fs.files["growing.set"].sizeHint = 5;
  fs.pieceSize = 4;
  EXPECT_EQ(
      CompareWithOld("growing.set", fs.FactsOf("growing.set"), result, conversion::ChangeDetail::Counts, fs, 12).old,
      Changes::Old::NotAResult);
}

// Random small results, compared number by number: each ID's numbers added and removed, and
// the other ID of the new result, the first in order, that holds each removed number.
TEST(Changes, agree_with_a_count_number_by_number) {
  // A fixed seed gives the same rounds on each run, so the round number in a failure message is
  // enough to find the case again.
  std::uint32_t state = 12345;
  const auto next = [&](std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    // The upper bits are taken because the low bits of such a generator repeat after short
    // periods. `below` must not be zero.
    return (state >> 16) % below;
  };
  // The order matters: the search for a holder below takes the first match, and the expected
  // providers are built in this order.
  const std::vector<std::string> ids = {"1", "2", "10"};  // in numeric order
  for (int round = 0; round < 300; ++round) {
    std::map<std::string, std::set<std::uint64_t>> before, after;
    const auto lines = [&](std::map<std::string, std::set<std::uint64_t>>& sets) {
      std::vector<std::string> out;
      // Zero to five lines, so empty files occur too. Two codes, From below 30 and at most 12
      // numbers a line make overlaps between lines and IDs frequent.
      for (std::uint32_t n = next(6); n > 0; --n) {
        const std::uint32_t code = 900 + next(2), from = next(30), to = from + next(12);
        const std::string& id = ids[next(3)];
        out.push_back(std::to_string(code) + ";" + std::to_string(from) + ";" + std::to_string(to) + ";1;Op;R;" + id);
        // The set drops numbers repeated by overlapping lines of one ID, while the same number may
        // still stand under several IDs.
        for (std::uint32_t k = from; k <= to; ++k) sets[id].insert(code * conversion::kCodeSpan + k);
      }
      return out;
    };
    const std::vector<std::string> old = lines(before);
    const std::vector<std::string> result = lines(after);
    MemoryFileSystem fs;
    fs.Put("old.set", Text(old));
    const Changes changes =
        CompareWithOld("old.set", fs.FactsOf("old.set"), Text(result), conversion::ChangeDetail::Ranges, fs);
    std::vector<ProviderChanges> expected;
    for (const std::string& id : ids) {
      ProviderChanges p;
      p.providerId = id;
      p.had = before[id].size();
      std::map<std::string, std::uint64_t> held;  // by holding ID, "" for none
      for (const std::uint64_t n : after[id]) p.added += before[id].count(n) == 0;
      for (const std::uint64_t n : before[id]) {
        // A number the ID still holds is not removed, even if another ID now holds it as well.
        if (after[id].count(n) != 0) continue;
        ++p.removed;
        // When two other IDs hold the number, it is counted for the first of them alone, so the
        // holders' counts add up to `removed`.
        const auto holder = std::find_if(
            ids.begin(), ids.end(), [&](const std::string& other) { return other != id && after[other].count(n); });
        ++held[holder == ids.end() ? "" : *holder];
      }
      if (p.added == 0 && p.removed == 0) continue;
      // The map runs in text order with "" first: nobody, then "1", "10", "2". The sort further
      // down brings the holders found into the same order.
      for (const auto& [holder, numbers] : held) {
        p.holders.push_back(holder.empty() ? Nowhere(numbers) : ToId(holder, numbers));
      }
      expected.push_back(std::move(p));
    }
    // Stops the test on a mismatch, since the loop below indexes both lists by the same position.
    ASSERT_EQ(changes.providers.size(), expected.size()) << round;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const ProviderChanges& got = changes.providers[i];
      EXPECT_EQ(got.providerId, expected[i].providerId) << round;
      EXPECT_EQ(got.had, expected[i].had) << round;
      EXPECT_EQ(got.added, expected[i].added) << round;
      EXPECT_EQ(got.removed, expected[i].removed) << round;
      // The expected side has no ranges, so they are checked by size: together they must cover as
      // many numbers as the count says.
      EXPECT_EQ(conversion::NumbersIn(got.addedRanges), got.added) << round;
      std::vector<Holder> holders = got.holders;
      std::sort(holders.begin(), holders.end(), [](const Holder& a, const Holder& b) {
        return std::tie(a.providerId, a.numbers) < std::tie(b.providerId, b.numbers);
      });
      EXPECT_EQ(holders, expected[i].holders) << round;
      std::uint64_t inRanges = 0;
      for (const RemovedRange& r : got.removedRanges) inRanges += r.range.Count();
      EXPECT_EQ(inRanges, got.removed) << round;
    }
  }
}

}  // namespace
