#include "cli/report.h"

#include "text/cp1251.h"

namespace cli {
namespace {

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
  const char* added;    // a provider ID's count of added lines: before it, or with "%" where it goes
  const char* removed;  // the same for removed lines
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
    "% added",
    "% removed",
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
    "добавлено %",
    "удалено %",
};

// The changes against the old file in English; see conversion::DescribeChanges for the Russian.
std::string EnglishChanges(const conversion::Changes& changes) {
  using Old = conversion::Changes::Old;
  switch (changes.old) {
    case Old::None: return "";
    case Old::Compared:
      if (changes.added == 0 && changes.removed == 0) return "The file has not changed";
      return "Against the old file: " + std::to_string(changes.added) + " line" + (changes.added == 1 ? "" : "s") +
             " added, " + std::to_string(changes.removed) + " removed";
    case Old::Unreadable:
      return "The old file was not compared: it could not be read" +
             (changes.readError.empty() ? "" : " (" + changes.readError + ")");
    case Old::TooLarge:
      return "The old file was not compared: it is larger than " + std::to_string(conversion::kMostCompared >> 20) +
             " MiB";
    case Old::NotAResult: return "The old file was not compared: it is not a result file";
  }
  return "";
}

// A count in a phrase with "%" where the number goes.
std::string Counted(std::string phrase, std::size_t n) {
  return phrase.replace(phrase.find('%'), 1, std::to_string(n));
}

const char* EncodingName(conversion::SourceEncoding encoding, const Words& words) {
  switch (encoding) {
    case conversion::SourceEncoding::Windows1251: return words.windows1251;
    case conversion::SourceEncoding::Utf8: return words.utf8;
    case conversion::SourceEncoding::Utf8WithBom: return words.utf8WithBom;
    case conversion::SourceEncoding::AsIs: break;
  }
  return nullptr;
}

}  // namespace

std::string FormatSummary(const conversion::Summary& summary, Language language, bool dryRun) {
  const bool russian = language == Language::Russian;
  const Words& words = russian ? kRussian : kEnglish;
  std::string out = std::string(dryRun ? std::string_view(words.dryRun) : conversion::kSavedMessage) + "\n";
  out += words.linesRead + std::to_string(summary.linesRead) + "\n";
  out += words.recordsKept + std::to_string(summary.recordsKept) + "\n";
  const bool current = summary.shape == conversion::RegistryShape::Current;
  out += words.shape + std::string(current ? words.current : words.legacy) + "\n";
  if (const char* encoding = EncodingName(summary.encoding, words)) {
    out += words.encoding + std::string(encoding) + "\n";
  }
  for (const conversion::Binding& b : summary.bindings) {
    out += "  " + text::Cp1251ToUtf8(b.name) + " = " + text::Cp1251ToUtf8(b.providerId) + ": " +
           std::to_string(b.kept) + words.kept + "\n";
  }
  const conversion::Changes& changes = summary.changes;
  if (changes.old != conversion::Changes::Old::None) {
    out += (russian ? conversion::DescribeChanges(changes) : EnglishChanges(changes)) + "\n";
  }
  for (const conversion::ProviderChanges& p : changes.providers) {
    out += "  " + text::Cp1251ToUtf8(p.providerId) + ": " + Counted(words.added, p.added) + ", " +
           Counted(words.removed, p.removed) + "\n";
  }
  if (summary.findings.empty()) return out;
  out += words.findings + std::string("\n");
  for (const conversion::Finding& finding : summary.findings) {
    out += "  " + (russian ? conversion::DescribeFinding(finding) : conversion::EnglishFinding(finding)) + "\n";
  }
  return out;
}

std::string FormatChangedLines(const conversion::Changes& changes) {
  std::string out;
  for (const conversion::ProviderChanges& p : changes.providers) {
    for (const std::string& line : p.addedLines) out += "+ " + text::Cp1251ToUtf8(line) + "\n";
    for (const std::string& line : p.removedLines) out += "- " + text::Cp1251ToUtf8(line) + "\n";
  }
  return out;
}

}  // namespace cli
