#pragma once
// The language of defconv's summary and help: Russian for a Russian user, else English.

#include <string_view>

#include "text/language.h"

namespace cli {

using Language = text::Language;

/// The language of a locale name such as "ru_RU.UTF-8", "ru-RU" or "C": Russian for the
/// Russian language in any country, English for every other name.
Language LanguageOfLocale(std::string_view localeName);

/// The user's language, from the system (defined with the console seam).
Language UserLanguage();

}  // namespace cli
