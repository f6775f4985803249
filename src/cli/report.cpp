#include "cli/report.h"

#include "text/cp1251.h"

namespace cli {
namespace {

struct Words {
  const char* linesRead;
  const char* recordsKept;
  const char* encoding;
  const char* windows1251;
  const char* utf8;
  const char* utf8WithBom;
  const char* kept;      // behind a binding, before its count
  const char* keptNone;  // behind a binding that kept nothing
};

constexpr Words kEnglish = {
    "Lines read: ", "Records kept: ", "Source encoding: ", "Windows-1251", "UTF-8",
    "UTF-8 with a byte-order mark", " kept", " kept (no such operator in the registry: misspelt?)",
};

constexpr Words kRussian = {
    "Прочитано строк: ", "Сохранено записей: ", "Кодировка исходного файла: ", "Windows-1251",
    "UTF-8", "UTF-8 с меткой порядка байтов", " сохранено",
    " сохранено (такого оператора в реестре нет: опечатка?)",
};

const char* EncodingName(conversion::SourceEncoding encoding, const Words& words) {
  switch (encoding) {
    case conversion::SourceEncoding::Windows1251:
      return words.windows1251;
    case conversion::SourceEncoding::Utf8:
      return words.utf8;
    case conversion::SourceEncoding::Utf8WithBom:
      return words.utf8WithBom;
    case conversion::SourceEncoding::AsIs:
      break;
  }
  return nullptr;
}

}  // namespace

std::string FormatSummary(const conversion::Summary& summary, Language language) {
  const Words& words = language == Language::Russian ? kRussian : kEnglish;
  std::string out = "Данные сохранены в указанный файл!\n";
  out += words.linesRead + std::to_string(summary.linesRead) + "\n";
  out += words.recordsKept + std::to_string(summary.recordsKept) + "\n";
  if (const char* encoding = EncodingName(summary.encoding, words)) {
    out += words.encoding + std::string(encoding) + "\n";
  }
  for (const conversion::Binding& b : summary.bindings) {
    out += "  " + text::Cp1251ToUtf8(b.name) + " = " + text::Cp1251ToUtf8(b.providerId) + ": " +
           std::to_string(b.kept) + (b.kept == 0 ? words.keptNone : words.kept) + "\n";
  }
  return out;
}

}  // namespace cli
