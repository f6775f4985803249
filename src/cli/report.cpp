/*
 * Builds the texts defconv prints and returns them as strings; nothing here writes to a stream.
 * The short fixed words come from one of two tables chosen by language, while sentences about
 * changes, findings, kept files and the consent question come from the conversion functions in the
 * same language. FormatShapeNote goes through FormatFindings, so a note reads the same whether a
 * run or a listing produced it.
 */
#include "cli/report.h"

#include "conversion/messages/changes_text.h"
#include "conversion/messages/success_message.h"
#include "conversion/result/backup.h"
#include "text/cp1251.h"
#include "text/filled.h"

namespace cli {
namespace {

// Both tables below fill this by position, and all members have the same type. A member added or
// moved here must be added or moved in kEnglish and kRussian too: swapped texts would still
// compile, and one left out at the end would be a null pointer.
struct Words {
  const char* linesRead;
  const char* recordsKept;
  const char* shape;
  const char* legacy;
  const char* current;
  const char* encoding;
  const char* windows1251;
  const char* utf8;
  const char* utf8WithBom;
  const char* kept;  // behind a binding, before its count
  const char* findings;
  const char* dryRun;
  const char* keptOld;   // behind the question when the old file is kept
  const char* putBack;   // "%b" and "%f" where the backup's name and the result's go
  const char* noBackup;  // "%b" where the backup's name goes
};

constexpr Words kEnglish = {
    "Lines read: ",
    "Records kept: ",
    "Registry shape: ",
    "legacy (six fields, Windows-1251, read as it is)",
    "current (turned into the legacy shape)",
    "Source encoding: ",
    "Windows-1251",
    "UTF-8",
    "UTF-8 with a byte-order mark",
    " kept",
    "The result lacks what was bound:",
    "Dry run: nothing was deleted or written",
    "defconv: the old file is kept; --accept-loss replaces it",
    "%b is put back as %f",
    "defconv: there is no %b to put back",
};

constexpr Words kRussian = {
    "Прочитано строк: ",
    "Сохранено записей: ",
    "Вид реестра: ",
    "прежний (шесть полей, Windows-1251, читается как есть)",
    "нынешний (приведён к прежнему виду)",
    "Кодировка исходного файла: ",
    "Windows-1251",
    "UTF-8",
    "UTF-8 с меткой порядка байтов",
    " сохранено",
    "В результате нет того, что привязано:",
    "Пробный запуск: ничего не удалено и не записано",
    "defconv: прежний файл оставлен; --accept-loss заменяет его",
    "%b возвращён на место %f",
    "defconv: нет файла %b, чтобы вернуть его",
};

// Returns null for AsIs, which FormatSummary takes as "no encoding to report".
const char* EncodingName(conversion::SourceEncoding encoding, const Words& words) {
  switch (encoding) {
    case conversion::SourceEncoding::Windows1251: return words.windows1251;
    case conversion::SourceEncoding::Utf8: return words.utf8;
    case conversion::SourceEncoding::Utf8WithBom: return words.utf8WithBom;
    case conversion::SourceEncoding::AsIs: break;
  }
  return nullptr;
}

// The findings that tell how the registry was read, not what the result lacks.
bool Notes(const conversion::Finding& finding) {
  // FormatFindings puts these before the heading. A kind not named here is listed as something the
  // result lacks, so a new kind of note must be added to this test.
  return finding.kind == conversion::Finding::Kind::Resaved || finding.kind == conversion::Finding::Kind::ForcedShape;
}

}  // namespace

std::string FormatSummary(const conversion::Summary& summary, Language language, bool dryRun) {
  const Words& words = language == Language::Russian ? kRussian : kEnglish;
  // The first line alone tells a dry run from a real one; the counts below it are printed alike
  // for both.
  std::string out = std::string(dryRun ? std::string_view(words.dryRun) : conversion::kSavedMessage) + "\n";
  out += words.linesRead + std::to_string(summary.linesRead) + "\n";
  out += words.recordsKept + std::to_string(summary.recordsKept) + "\n";
  const bool current = summary.shape == conversion::RegistryShape::Current;
  // One operand has to be a std::string, as two C strings cannot be joined with "+".
  out += words.shape + std::string(current ? words.current : words.legacy) + "\n";
  // With a null name the whole line is left out rather than printed with an empty value.
  if (const char* encoding = EncodingName(summary.encoding, words)) {
    out += words.encoding + std::string(encoding) + "\n";
  }
  for (const conversion::Binding& b : summary.bindings) {
    // Name and ID are held in Windows-1251 and the output is UTF-8, so both are converted here. A
    // binding N with ID 42 that kept 7 records gives "  N = 42: 7 kept".
    out += "  " + text::Cp1251ToUtf8(b.name) + " = " + text::Cp1251ToUtf8(b.providerId) + ": " +
           std::to_string(b.kept) + words.kept + "\n";
  }
  out += conversion::DescribeChanges(summary.changes, language, conversion::ChangeStyle::Summary);
  return out + conversion::DescribeKept(summary.kept, dryRun, language);
}

// Notes and lacks may come mixed, so they are gathered apart and joined at the end, each group
// keeping its order. For lack, note, lack the text is the note, the heading, then the two lacks
// indented by two blanks.
std::string FormatFindings(const std::vector<conversion::Finding>& findings, Language language) {
  const bool russian = language == Language::Russian;
  std::string out;
  std::string lacks;
  for (const conversion::Finding& finding : findings) {
    const std::string line = russian ? conversion::DescribeFinding(finding) : conversion::EnglishFinding(finding);
    // The conditional is used for its effect: it appends to exactly one of the two strings.
    Notes(finding) ? out += line + "\n" : lacks += "  " + line + "\n";
  }
  // The heading depends on lacks alone, so findings that are all notes print without it, and no
  // findings give an empty string.
  if (!lacks.empty()) out += (russian ? kRussian : kEnglish).findings + std::string("\n") + lacks;
  return out;
}

std::string FormatShapeNote(const conversion::RegistryRead& read, Language language) {
  if (!read.todaysHeader) return "";
  // A finding made up for its wording; only its kind is set, the other members keep their
  // defaults.
  conversion::Finding note;
  note.kind = conversion::Finding::Kind::ForcedShape;
  return FormatFindings({note}, language);
}

std::string FormatRefusal(const conversion::Changes& changes, const std::string& resultName, Language language) {
  const Words& words = language == Language::Russian ? kRussian : kEnglish;
  // Nothing is put between the question and the closing line here, so a line break between them
  // has to come from the question's own text.
  return conversion::ConsentQuestion(changes, resultName, language, conversion::ChangeStyle::Summary) + words.keptOld +
         "\n";
}

std::string FormatPutBack(const conversion::PutBack& done, const std::string& resultName, Language language) {
  const Words& words = language == Language::Russian ? kRussian : kEnglish;
  const std::string backup = conversion::BackupName(resultName);
  // Tested first, as done.kept is reported only when a backup was put back.
  if (!done.found) return text::Filled(words.noBackup, {{'b', backup}}) + "\n";
  // The false says this is no dry run: the files have been moved by the time this text is made.
  return text::Filled(words.putBack, {{'b', backup}, {'f', resultName}}) + "\n" +
         conversion::DescribeKept(done.kept, false, language);
}

}  // namespace cli
