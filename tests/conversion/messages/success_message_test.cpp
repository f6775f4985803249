/*
 * Compares the message for a successful save with its exact text, made from the findings, the
 * changes and the name of the backup. The success sentence comes first, then the changes, the
 * backup and, behind a blank line, the findings; a part with nothing to say leaves no gap.
 */
#include "conversion/messages/success_message.h"

#include <gtest/gtest.h>

#include "support/registry_text.h"

namespace {

using testing_support::Cp1251;

TEST(SuccessMessage, findings) {
  EXPECT_EQ(conversion::SuccessMessage({}, {}, ""), "Данные сохранены в указанный файл!");
  std::vector<conversion::Finding> findings(1);
  findings[0].binding = Cp1251("ОАО \"Вымпел\"=1");
  EXPECT_EQ(conversion::SuccessMessage(findings, {}, ""),
            "Данные сохранены в указанный файл!\n\nПривязка «ОАО \"Вымпел\"=1» не нашла ни одной записи");
  // Ends in one line break because each finding brings its own in front: the two together make the
  // blank line.
  std::string eleven = "Данные сохранены в указанный файл!\n";
  findings.clear();
  for (int i = 1; i <= 12; ++i) {
    conversion::Finding& f = findings.emplace_back();
    f.binding = "B" + std::to_string(i) + "=" + std::to_string(i);
    // Ten findings are written out; the other 12 - 10 = 2 are only counted in the closing line.
    if (i <= 10) eleven += "\nПривязка «B" + std::to_string(i) + "=" + std::to_string(i) + "» не нашла ни одной записи";
  }
  EXPECT_EQ(conversion::SuccessMessage(findings, {}, ""), eleven + "\nИ ещё замечаний: 2");
}

// The lines of the changes against the old result stand right behind the success sentence,
// then the backup's name, before the findings.
TEST(SuccessMessage, changes_before_the_findings) {
  conversion::Changes changes;
  changes.old = conversion::Changes::Old::Compared;
  conversion::ProviderChanges& p = changes.providers.emplace_back();
  p.providerId = "7";
  p.added = 3000;
  p.removed = 1;
  p.holders.push_back({conversion::Holder::Kind::NotInRegistry, "", "", "", 1});
  // There is no line break at the end, though the text of DescribeChanges ends in one.
  EXPECT_EQ(conversion::SuccessMessage({}, changes, ""),
            "Данные сохранены в указанный файл!\nПо сравнению с прежним файлом:\n"
            "ID 7: добавлено номеров: 3 000, убрано номеров: 1\n    нет в реестре: 1");
  std::vector<conversion::Finding> findings(1);
  findings[0].binding = "B=1";
  EXPECT_EQ(conversion::SuccessMessage(findings, changes, "Результат.set.bak"),
            "Данные сохранены в указанный файл!\nПо сравнению с прежним файлом:\n"
            "ID 7: добавлено номеров: 3 000, убрано номеров: 1\n    нет в реестре: 1\n"
            "Прежний файл сохранён как Результат.set.bak\n\nПривязка «B=1» не нашла ни одной записи");
  // With an empty backup name the line about the backup is gone, and the changes shrink to one
  // sentence.
  changes.providers.clear();
  changes.identical = true;
  EXPECT_EQ(conversion::SuccessMessage(findings, changes, ""),
            "Данные сохранены в указанный файл!\nФайл не изменился\n\nПривязка «B=1» не нашла ни одной записи");
}

}  // namespace
