#include "cli/language.h"

namespace cli {

Language LanguageOfLocale(std::string_view localeName) {
  // Language, then optionally a country, code set or modifier: ru, ru_UA, ru-RU, ru.KOI8-R, ru@x
  if (!localeName.starts_with("ru")) return Language::English;
  if (localeName.size() == 2) return Language::Russian;
  const char next = localeName[2];
  return next == '_' || next == '-' || next == '.' || next == '@' ? Language::Russian : Language::English;
}

}  // namespace cli
