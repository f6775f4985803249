/*
 * Holds the messages on how a new result differs from the old file to exact wording. The cases
 * fill a Changes by hand and pass it to DescribeChanges for the report, ConsentQuestion for the
 * question before replacing, or ListChangedRanges for the list of ranges. The box report is
 * expected in Russian even when English is asked for, with grouped thousands; the summary follows
 * the language and prints plain digits. Several tests share the data of TwoIds, so a change there
 * shifts the expectations of them all.
 */
#include "conversion/messages/changes_text.h"

#include <gtest/gtest.h>

#include "support/registry_text.h"

namespace {

using conversion::Changes;
using conversion::ChangeStyle;
using conversion::Holder;
using text::Language;

// ID 1 gains 8,070,000 numbers and loses 70 (to ID 2, an unbound operator, nowhere, and two
// holders more); ID 2 gains 853,000.
Changes TwoIds() {
  Changes changes;
  changes.old = Changes::Old::Compared;
  conversion::ProviderChanges& one = changes.providers.emplace_back();
  one.providerId = "1";
  one.had = 1000;
  one.added = 8070000;
  one.removed = 70;
  one.addedRanges = {{9120000000, 9128069999}, {9129990000, 9129999999}, {9130000000, 9130000000}};
  // The counts add up to `removed`: 40 + 20 + 5 + 3 + 2 = 70. The box and the summary name the
  // first three holders and gather the other two, 3 + 2 = 5, in one line.
  one.holders = {{Holder::Kind::BoundId, "2", "", "", 40},
                 {Holder::Kind::Unbound, "", testing_support::Cp1251("ООО \"Т2 Мобайл\""), "7743895280", 20},
                 {Holder::Kind::NotInRegistry, "", "", "", 5},
                 {Holder::Kind::Unbound, "", "Bee", "", 3},
                 {Holder::Kind::Unbound, "", "Tele", "", 2}};
  // The second value is an index into `holders`, so the two lists must stay in step. Bounds are
  // inclusive: 9000000000 to 9000000039 is 40 numbers, the count of holder 0.
  one.removedRanges = {{{9000000000, 9000000039}, 0},
                       {{9000000040, 9000000059}, 1},
                       {{9000000060, 9000000064}, 2},
                       {{9000000065, 9000000067}, 3},
                       {{9000000068, 9000000069}, 4}};
  conversion::ProviderChanges& two = changes.providers.emplace_back();
  two.providerId = "2";
  two.added = 853000;
  two.addedRanges = {{9000000000, 9000852999}};
  changes.added = 8070000 + 853000;
  changes.removed = 70;
  return changes;
}

TEST(ChangesText, grouped_by_thousands) {
  const struct {
    std::uint64_t n;
    const char* text;
  } kCases[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {8070000, "8 070 000"}, {123456789, "123 456 789"}};
  for (const auto& c : kCases) EXPECT_EQ(conversion::Grouped(c.n), c.text);
}

TEST(ChangesText, the_box_and_the_summary) {
  const Changes changes = TwoIds();
  EXPECT_EQ(conversion::DescribeChanges(changes, Language::English, ChangeStyle::Box),
            "По сравнению с прежним файлом:\n"
            "ID 1: добавлено номеров: 8 070 000, убрано номеров: 70\n"
            "    к ID 2: 40\n"
            "    к ООО \"Т2 Мобайл\" (ИНН 7743895280), без привязки: 20\n"
            "    нет в реестре: 5\n"
            "    к прочим: 5\n"
            "ID 2: добавлено номеров: 853 000, убрано номеров: 0\n");
  // The summary opens with the totals over both IDs, 8070000 + 853000 = 8923000, which the box
  // leaves out.
  EXPECT_EQ(conversion::DescribeChanges(changes, Language::English, ChangeStyle::Summary),
            "Against the old file: 8923000 numbers added, 70 removed\n"
            "  ID 1: numbers added: 8070000, removed: 70\n"
            "    to ID 2: 40\n"
            "    to ООО \"Т2 Мобайл\" (INN 7743895280), bound to no ID: 20\n"
            "    not in the registry: 5\n"
            "    elsewhere: 5\n"
            "  ID 2: numbers added: 853000, removed: 0\n");
  EXPECT_TRUE(conversion::DescribeChanges(changes, Language::Russian, ChangeStyle::Summary)
                  .starts_with("По сравнению с прежним файлом: добавлено номеров: 8923000, убрано номеров: 70\n"
                               "  ID 1: добавлено номеров: 8070000, убрано номеров: 70\n"));
}

TEST(ChangesText, at_most_ten_ids_in_the_box) {
  Changes changes;
  changes.old = Changes::Old::Compared;
  // Thirteen IDs pass the limit of ten by three, the number in the closing line of the box.
  for (int i = 1; i <= 13; ++i) {
    conversion::ProviderChanges& p = changes.providers.emplace_back();
    p.providerId = std::to_string(i);
    p.added = 1;
  }
  const std::string box = conversion::DescribeChanges(changes, Language::Russian, ChangeStyle::Box);
  EXPECT_NE(box.find("ID 10: "), std::string::npos);
  EXPECT_EQ(box.find("ID 11: "), std::string::npos);
  EXPECT_TRUE(box.ends_with("\nИ ещё ID: 3\n"));
  // The summary is not cut at ten: the last ID is still there.
  EXPECT_NE(conversion::DescribeChanges(changes, Language::Russian, ChangeStyle::Summary).find("ID 13: "),
            std::string::npos);
}

TEST(ChangesText, no_change_and_no_comparison) {
  Changes changes;
  EXPECT_EQ(conversion::DescribeChanges(changes, Language::Russian, ChangeStyle::Box), "");
  changes.old = Changes::Old::Compared;
  changes.identical = true;
  EXPECT_EQ(conversion::DescribeChanges(changes, Language::Russian, ChangeStyle::Box), "Файл не изменился\n");
  // With `identical` off and no providers, the files differ but no number was gained or lost,
  // which has a sentence of its own.
  changes.identical = false;
  EXPECT_EQ(conversion::DescribeChanges(changes, Language::Russian, ChangeStyle::Box),
            "По сравнению с прежним файлом номера не изменились\n");
  EXPECT_EQ(conversion::DescribeChanges(changes, Language::English, ChangeStyle::Summary),
            "Against the old file the numbers have not changed\n");
  changes.old = Changes::Old::Unreadable;
  // The error text belongs to Unreadable only: it stays set through the next two cases, and their
  // messages must not contain it.
  changes.readError = "Отказано в доступе";
  EXPECT_EQ(conversion::DescribeChanges(changes, Language::Russian, ChangeStyle::Box),
            "Прежний файл не сравнивался: его не удалось прочитать (Отказано в доступе)\n");
  changes.old = Changes::Old::TooLarge;
  EXPECT_EQ(conversion::DescribeChanges(changes, Language::English, ChangeStyle::Summary),
            "The old file was not compared: the new result is larger than 256 MiB\n");
  changes.old = Changes::Old::NotAResult;
  EXPECT_EQ(conversion::DescribeChanges(changes, Language::Russian, ChangeStyle::Box),
            "Прежний файл не сравнивался: это не файл результата\n");
}

TEST(ChangesText, the_question) {
  Changes changes = TwoIds();
  // The question lists an ID that loses exactly a twentieth, 50 / 1,000, and leaves out ID 2,
  // which loses nothing. The holders keep their counts from TwoIds and are printed as they stand,
  // so here they still add up to 70.
  changes.providers[0].removed = 50;  // of the 1,000 it had: a twentieth
  EXPECT_EQ(conversion::ConsentQuestion(changes, "C:\\ZORB\\INI\\DEFCodes.set", Language::Russian, ChangeStyle::Box),
            "Новый файл отнимает номера у сервис-провайдеров:\n"
            "ID 1: убрано номеров: 50 из 1 000\n"
            "    к ID 2: 40\n"
            "    к ООО \"Т2 Мобайл\" (ИНН 7743895280), без привязки: 20\n"
            "    нет в реестре: 5\n"
            "    к прочим: 5\n"
            "Заменить прежний файл?\n");
  // The providers are still filled, but for a file that is no result the question passes over them
  // and asks about the path alone.
  changes.old = Changes::Old::NotAResult;
  EXPECT_EQ(conversion::ConsentQuestion(changes, "C:\\ZORB\\INI\\DEFCodes.set", Language::Russian, ChangeStyle::Box),
            "Файл C:\\ZORB\\INI\\DEFCodes.set не похож на результат: заменить его?\n");
  EXPECT_EQ(conversion::ConsentQuestion(changes, "r.set", Language::English, ChangeStyle::Summary),
            "The file r.set does not look like a result: replace it?\n");
}

TEST(ChangesText, ranges_listed_per_code) {
  // Each range is split into a three-digit code and seven-digit bounds, with its size behind:
  // 9128069999 - 9120000000 + 1 = 8070000. Nothing is gathered here as in the reports, so Bee and
  // Tele get lines of their own.
  EXPECT_EQ(conversion::ListChangedRanges(TwoIds(), Language::English),
            "ID 1\n"
            "+ 912 0000000-8069999 (8070000)\n"
            "+ 912 9990000-9999999 (10000)\n"
            "+ 913 0000000-0000000 (1)\n"
            "- 900 0000000-0000039 (40) to ID 2\n"
            "- 900 0000040-0000059 (20) to ООО \"Т2 Мобайл\" (INN 7743895280), bound to no ID\n"
            "- 900 0000060-0000064 (5) not in the registry\n"
            "- 900 0000065-0000067 (3) to Bee, bound to no ID\n"
            "- 900 0000068-0000069 (2) to Tele, bound to no ID\n"
            "ID 2\n"
            "+ 900 0000000-0852999 (853000)\n");
  Changes acrossCodes;
  acrossCodes.old = Changes::Old::Compared;
  acrossCodes.providers.emplace_back().providerId = "5";
  // These 20 numbers cross from code 900 to 901: the range is cut after 9009999999 and gives two
  // lines of 10.
  acrossCodes.providers[0].addedRanges = {{9009999990, 9010000009}};
  EXPECT_EQ(conversion::ListChangedRanges(acrossCodes, Language::English),
            "ID 5\n+ 900 9999990-9999999 (10)\n+ 901 0000000-0000009 (10)\n");
}

}  // namespace
