/*
 * Checks the reports of a conversion and of --restore, word for word, in English and Russian.
 * Sample and SampleFindings supply a small finished run, which the tests extend with changes, a
 * backup name or a note before formatting it. FormatSummary writes the run, its bindings, the
 * changes and the backup in that order, while FormatFindings writes apart what the result lacks.
 * FormatRefusal and FormatPutBack cover a replacement that was turned down and a backup put back.
 */
#include "cli/report.h"

#include <gtest/gtest.h>

namespace {

using cli::FormatFindings;
using cli::FormatSummary;
using cli::Language;

// The two bindings account for all the kept records, 7 + 0 = 7, and the second one kept nothing,
// which is what the Typo finding reports.
conversion::Summary Sample(conversion::SourceEncoding encoding) {
  conversion::Summary summary;
  summary.linesRead = 4000;
  summary.recordsKept = 7;
  // The name is МТС in Windows-1251 bytes, while the expected reports hold it in UTF-8, so the
  // formatter has to convert it.
  summary.bindings = {{"\xCC\xD2\xD1", "540792152", 7}, {"Typo", "1", 0}};
  summary.encoding = encoding;
  // For AsIs the shape keeps its default, which the report prints as legacy. The other encodings
  // go with the current shape and get an encoding line of their own.
  if (encoding != conversion::SourceEncoding::AsIs) summary.shape = conversion::RegistryShape::Current;
  return summary;
}

// What a result lacks: a binding that kept nothing, and records of a bound number under
// another name, one and many.
std::vector<conversion::Finding> SampleFindings() {
  using Kind = conversion::Finding::Kind;
  // NothingKept carries the whole binding line, UnboundName only the bound name, followed by the
  // INN, the other name and the number of records. The counts 606 and 1 bring out the plural and
  // the singular.
  return {{Kind::NothingKept, "Typo=1", "", "", 0},
          {Kind::UnboundName, "\xCC\xD2\xD1", "7740000076", "\xCF\xC0\xCE \"\xCC\xD2\xD1\"", 606},
          {Kind::UnboundName, "\xCC\xD2\xD1", "7740000076", "X", 1}};
}

TEST(Report, summary_in_english) {
  // The last argument tells whether this is a dry run. The first line is Russian even in the
  // English report, and no encoding line follows the shape.
  EXPECT_EQ(FormatSummary(Sample(conversion::SourceEncoding::AsIs), Language::English, false),
            "Данные сохранены в указанный файл!\n"
            "Lines read: 4000\n"
            "Records kept: 7\n"
            "Registry shape: legacy (six fields, Windows-1251, read as it is)\n"
            "  МТС = 540792152: 7 kept\n"
            "  Typo = 1: 0 kept\n");
}

// The findings stand apart from the summary, for standard error.
TEST(Report, findings_in_either_language) {
  conversion::Summary summary = Sample(conversion::SourceEncoding::AsIs);
  summary.findings = SampleFindings();
  // The summary has findings by now, yet it still ends with its last binding line.
  EXPECT_TRUE(FormatSummary(summary, Language::English, false).ends_with("  Typo = 1: 0 kept\n"));
  // Without findings there is no heading either, so a clean run gives an empty string.
  EXPECT_EQ(FormatFindings({}, Language::English), "");
  EXPECT_EQ(FormatFindings(summary.findings, Language::English),
            "The result lacks what was bound:\n"
            "  Binding \"Typo=1\" kept no record\n"
            "  МТС: 606 more records of the same INN 7740000076 under the name ПАО \"МТС\" are not bound\n"
            "  МТС: 1 more record of the same INN 7740000076 under the name X is not bound\n");
  // Noun and participle both follow the count: 606 takes "записей" and "привязаны", 1 takes
  // "запись" and "привязана".
  EXPECT_EQ(FormatFindings(summary.findings, Language::Russian),
            "В результате нет того, что привязано:\n"
            "  Привязка «Typo=1» не нашла ни одной записи\n"
            "  МТС: ещё 606 записей того же ИНН 7740000076 под именем ПАО \"МТС\" не привязаны\n"
            "  МТС: ещё 1 запись того же ИНН 7740000076 под именем X не привязана\n");
}

// The note on a re-saved copy stands on its own line, before what the result lacks.
TEST(Report, a_resaved_copy_is_noted_in_either_language) {
  conversion::Summary summary = Sample(conversion::SourceEncoding::Utf8);
  summary.findings = SampleFindings();
  // The note goes in front of the other findings. emplace returns the place of the new element,
  // and the reference is filled in before the vector changes again.
  conversion::Finding& note = *summary.findings.emplace(summary.findings.begin());
  note.kind = conversion::Finding::Kind::Resaved;
  // The first count is of records with quoted fields, the second of records whose numbers lost
  // their leading zeros.
  note.resaved = {16629, 1};
  EXPECT_EQ(FormatFindings(summary.findings, Language::English),
            "The registry was re-saved by a spreadsheet program (fields in quotes in 16629 records, "
            "numbers without their leading zeros in 1 record): the result is written as from the "
            "published file\n"
            "The result lacks what was bound:\n"
            "  Binding \"Typo=1\" kept no record\n"
            "  МТС: 606 more records of the same INN 7740000076 under the name ПАО \"МТС\" are not bound\n"
            "  МТС: 1 more record of the same INN 7740000076 under the name X is not bound\n");
  // Leaves only the note, so the heading about what the result lacks must disappear with the other
  // findings.
  summary.findings.resize(1);
  EXPECT_EQ(FormatFindings(summary.findings, Language::Russian),
            "Файл реестра пересохранён табличной программой (поля в кавычках в 16629 записях, номера "
            "без ведущих нулей в 1 записи): результат записан как из опубликованного файла\n");
}

TEST(Report, summary_in_russian_with_the_encoding_found) {
  // The encoding line stands between the shape and the bindings.
  EXPECT_EQ(FormatSummary(Sample(conversion::SourceEncoding::Utf8WithBom), Language::Russian, false),
            "Данные сохранены в указанный файл!\n"
            "Прочитано строк: 4000\n"
            "Сохранено записей: 7\n"
            "Вид реестра: нынешний (приведён к прежнему виду)\n"
            "Кодировка исходного файла: UTF-8 с меткой порядка байтов\n"
            "  МТС = 540792152: 7 сохранено\n"
            "  Typo = 1: 0 сохранено\n");
}

// Changes against the old result: the total and a line per provider ID, before the
// findings; a dry run's first line says nothing was written; a refusal asks the window's
// question and says the old file is kept.
TEST(Report, changes_by_provider_id_a_dry_run_and_a_refusal) {
  conversion::Summary summary = Sample(conversion::SourceEncoding::AsIs);
  // Totals and provider lines are expected only for an old file that was compared; the other
  // states, tested below, give one sentence with the cause.
  summary.changes.old = conversion::Changes::Old::Compared;
  summary.changes.added = 1;
  summary.changes.removed = 3;
  // The totals and this provider's own counts are set separately, so they must be kept equal by
  // hand: 1 added and 3 removed in both.
  conversion::ProviderChanges& p = summary.changes.providers.emplace_back();
  p.providerId = "540792152";
  p.had = 3;
  p.added = 1;
  p.removed = 3;
  // Tells where the removed numbers are now. The single holder's 3 accounts for all 3 removed and
  // is printed indented under the provider.
  p.holders = {{conversion::Holder::Kind::NotInRegistry, "", "", "", 3}};
  // Only the opening line is replaced in a dry run; the count of lines read follows as usual.
  EXPECT_TRUE(FormatSummary(summary, Language::English, true)
                  .starts_with("Dry run: nothing was deleted or written\nLines read: 4000\n"));
  EXPECT_TRUE(FormatSummary(summary, Language::English, false)
                  .ends_with("  Typo = 1: 0 kept\n"
                             "Against the old file: 1 numbers added, 3 removed\n"
                             "  ID 540792152: numbers added: 1, removed: 3\n"
                             "    not in the registry: 3\n"));
  EXPECT_TRUE(FormatSummary(summary, Language::Russian, true)
                  .starts_with("Пробный запуск: ничего не удалено и не записано\nПрочитано строк: 4000\n"));
  EXPECT_TRUE(FormatSummary(summary, Language::Russian, false)
                  .ends_with("  Typo = 1: 0 сохранено\n"
                             "По сравнению с прежним файлом: добавлено номеров: 1, убрано номеров: 3\n"
                             "  ID 540792152: добавлено номеров: 1, убрано номеров: 3\n"
                             "    нет в реестре: 3\n"));
  // "3 of 3" sets the numbers removed against those the provider had. The one number added is not
  // mentioned, since the question is about loss.
  EXPECT_EQ(cli::FormatRefusal(summary.changes, "r.set", Language::English),
            "The new file takes numbers from provider IDs:\n"
            "ID 540792152: 3 of 3 numbers removed\n"
            "    not in the registry: 3\n"
            "Replace the old file?\n"
            "defconv: the old file is kept; --accept-loss replaces it\n");

  // Compared is here again with no numbers added or removed, which gives one sentence in place of
  // the totals.
  const struct {
    conversion::Changes::Old old;
    const char* english;
  } kCases[] = {
      {conversion::Changes::Old::Compared, "Against the old file the numbers have not changed\n"},
      {conversion::Changes::Old::Unreadable, "The old file was not compared: it could not be read (Access denied)\n"},
      {conversion::Changes::Old::TooLarge, "The old file was not compared: the new result is larger than 256 MiB\n"},
      {conversion::Changes::Old::NotAResult, "The old file was not compared: it is not a result file\n"},
  };
  for (const auto& c : kCases) {
    conversion::Summary other = Sample(conversion::SourceEncoding::AsIs);
    other.changes.old = c.old;
    // Set for each case, but only the Unreadable sentence may quote it.
    other.changes.readError = "Access denied";
    // The expected ending begins with the last binding line, so nothing can slip in between it and
    // the sentence about the old file.
    EXPECT_TRUE(
        FormatSummary(other, Language::English, false).ends_with(std::string("  Typo = 1: 0 kept\n") + c.english))
        << c.english;
  }
}

// The backup the old result is kept as: the summary's last line, after the changes (the
// findings go apart), as it is or, in a dry run, as it would be.
TEST(Report, the_backup_after_the_changes) {
  conversion::Summary summary = Sample(conversion::SourceEncoding::AsIs);
  // The finding is there to show that it does not get into the summary, even with a backup line at
  // the end.
  summary.findings = {SampleFindings()[0]};
  summary.changes.old = conversion::Changes::Old::Compared;
  // The old file differs although its numbers are the same, so the report says that the numbers
  // have not changed and still names the backup.
  summary.changes.identical = false;
  summary.kept = "DEFCodes.set.bak";
  EXPECT_TRUE(FormatSummary(summary, Language::English, false)
                  .ends_with("  Typo = 1: 0 kept\n"
                             "Against the old file the numbers have not changed\n"
                             "The old file is kept as DEFCodes.set.bak\n"));
  // The newlines on both sides make the search match a whole line and not a part of one.
  EXPECT_NE(FormatSummary(summary, Language::English, true).find("\nThe old file would be kept as DEFCodes.set.bak\n"),
            std::string::npos);
  EXPECT_NE(FormatSummary(summary, Language::Russian, false).find("\nПрежний файл сохранён как DEFCodes.set.bak\n"),
            std::string::npos);
  EXPECT_NE(
      FormatSummary(summary, Language::Russian, true).find("\nПрежний файл был бы сохранён как DEFCodes.set.bak\n"),
      std::string::npos);
}

// --restore: the backup put back and the file it replaced kept, or no backup to put back.
TEST(Report, put_back) {
  // Each result holds whether a backup was put back and the name under which the replaced file was
  // kept. An empty name drops the second line. The kept name is printed as it is, without the
  // "dir/" of the path.
  const struct {
    conversion::PutBack done;
    Language language;
    const char* text;
  } kCases[] = {
      {{true, "r.set.bak"},
       Language::English,
       "dir/r.set.bak is put back as dir/r.set\nThe old file is kept as r.set.bak\n"},
      {{true, ""}, Language::English, "dir/r.set.bak is put back as dir/r.set\n"},
      {{true, "r.set.bak"},
       Language::Russian,
       "dir/r.set.bak возвращён на место dir/r.set\nПрежний файл сохранён как r.set.bak\n"},
      {{false, ""}, Language::English, "defconv: there is no dir/r.set.bak to put back\n"},
      {{false, ""}, Language::Russian, "defconv: нет файла dir/r.set.bak, чтобы вернуть его\n"},
  };
  for (const auto& c : kCases) EXPECT_EQ(cli::FormatPutBack(c.done, "dir/r.set", c.language), c.text);
}

// AsIs is left out because its report names the encoding in the shape line.
TEST(Report, encoding_names) {
  const struct {
    conversion::SourceEncoding encoding;
    const char* english;
    const char* russian;
  } kCases[] = {
      {conversion::SourceEncoding::Windows1251, "Source encoding: Windows-1251\n",
       "Кодировка исходного файла: Windows-1251\n"},
      {conversion::SourceEncoding::Utf8, "Source encoding: UTF-8\n", "Кодировка исходного файла: UTF-8\n"},
      {conversion::SourceEncoding::Utf8WithBom, "Source encoding: UTF-8 with a byte-order mark\n",
       "Кодировка исходного файла: UTF-8 с меткой порядка байтов\n"},
  };
  // Each expected text ends with its newline, so plain "UTF-8" cannot be satisfied by the line for
  // UTF-8 with a byte-order mark.
  for (const auto& c : kCases) {
    EXPECT_NE(FormatSummary(Sample(c.encoding), Language::English, false).find(c.english), std::string::npos);
    EXPECT_NE(FormatSummary(Sample(c.encoding), Language::Russian, false).find(c.russian), std::string::npos);
  }
}

}  // namespace
