// Writes a registry-shaped file of mobile number ranges for benchmarks:
//   make_registry LINES OUTPUT [--seed N] [--current | --today]
// LINES lines (the header and LINES-1 records), Windows-1251, six fields, CR LF after every
// line. With --current, as the regulator publishes it today: UTF-8 with a byte-order mark,
// eight fields (the territory and the operator's taxpayer number added), range bounds of
// seven digits, LF between lines and none after the last; the first six fields of each
// record are those the same seed gives without it, but for the bounds' zeros. With --today, the same shape in the
// proportions of a real publication (today_registry.h): its operators and their spellings, its regions and territories,
// range bounds of seven digits, lines of about 187 bytes. The same seed always gives the same bytes.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "operator_words.h"
#include "random.h"
#include "today_registry.h"

namespace {

// UTF-8 to Windows-1251 for the texts below: ASCII, А..я, Ё and ё.
std::string ToCp1251(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
    if (cp == 0x401) {
      out += '\xA8';
    } else if (cp == 0x451) {
      out += '\xB8';
    } else {
      out += static_cast<char>(0xC0 + (cp - 0x410));
    }
  }
  return out;
}

constexpr std::string_view kHeader = "АВС/ DEF;От;До;Емкость;Оператор;Регион";
constexpr std::string_view kCurrentHeader = ";Территория ГАР;ИНН";

constexpr std::string_view kRegions[] = {
    "Москва и Московская область",
    "г. Санкт-Петербург и Ленинградская область",
    "Краснодарский край",
    "Республика Адыгея",
    "Республика Алтай",
    "Алтайский край",
    "Амурская область",
    "Архангельская область",
    "Астраханская область",
    "Республика Башкортостан",
    "Белгородская область",
    "Брянская область",
    "Республика Бурятия",
    "Владимирская область",
    "Волгоградская область",
    "Вологодская область",
    "Воронежская область",
    "Республика Дагестан",
    "Еврейская автономная область",
    "Забайкальский край",
    "Ивановская область",
    "Республика Ингушетия",
    "Иркутская область",
    "Кабардино-Балкарская Республика",
    "Калининградская область",
    "Республика Калмыкия",
    "Калужская область",
    "Камчатский край",
    "Карачаево-Черкесская Республика",
    "Республика Карелия",
    "Кемеровская область",
    "Кировская область",
    "Республика Коми",
    "Костромская область",
    "Красноярский край",
    "Курганская область",
    "Курская область",
    "Липецкая область",
    "Магаданская область",
    "Республика Марий Эл",
    "Республика Мордовия",
    "Мурманская область",
    "Ненецкий автономный округ",
    "Нижегородская область",
    "Новгородская область",
    "Новосибирская область",
    "Омская область",
    "Оренбургская область",
    "Орловская область",
    "Пензенская область",
    "Пермский край",
    "Приморский край",
    "Псковская область",
    "Ростовская область",
    "Рязанская область",
    "Самарская область",
    "Саратовская область",
    "Республика Саха (Якутия)",
    "Сахалинская область",
    "Свердловская область",
    "Республика Северная Осетия - Алания",
    "Смоленская область",
    "Ставропольский край",
    "Тамбовская область",
    "Республика Татарстан",
    "Тверская область",
    "Томская область",
    "Тульская область",
    "Республика Тыва",
    "Тюменская область",
    "Удмуртская Республика",
    "Ульяновская область",
    "Хабаровский край",
    "Республика Хакасия",
    "Ханты-Мансийский автономный округ - Югра",
    "Челябинская область",
    "Чеченская Республика",
    "Чувашская Республика",
    "Чукотский автономный округ",
    "Ямало-Ненецкий автономный округ",
    "Ярославская область",
};

// The large operators with their shares of the records, in thousandths; the long tail
// shares what is left.
struct Share {
  std::string_view name;
  unsigned perMille;
};
constexpr Share kLargeOperators[] = {
    {"РТ-Мобайл", 450},
    {"Ростелеком", 445},
    {"ОАО \"Вымпел-Коммуникации\"", 20},
    {"ОАО \"МегаФон\"", 15},
    {"ОАО \"Мобильные ТелеСистемы\"", 13},
};

// The long tail: every place word with every trade word (operator_words.h), some under a
// legal form.
constexpr std::string_view kLegalForms[] = {"", "ООО ", "ЗАО ", "", "ОАО "};

// The long tail's names in UTF-8.
std::vector<std::string> TailOperators() {
  std::vector<std::string> names;
  for (std::string_view place : kPlaceWords) {
    for (std::string_view trade : kTradeWords) {
      const std::string_view form = kLegalForms[names.size() % std::size(kLegalForms)];
      std::string name = std::string(place) + (names.size() % 3 ? " " : "-") + std::string(trade);
      names.push_back(form.empty() ? name : std::string(form) + "\"" + name + "\"");
    }
  }
  return names;
}

// A ten-digit taxpayer number for a name, the same on every platform (FNV-1a).
std::string TaxpayerNumber(std::string_view name) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return std::to_string(7700000000u + hash % 100000000u);
}

// An operator by the shares of the large ones; the long tail takes the rest, the smaller of
// two picks so that a few of it hold many ranges and most hold few.
const std::string& PickOperator(Random& random, const std::vector<std::string>& large,
                                const std::vector<std::string>& tail) {
  std::uint64_t pick = random.Below(1000);
  for (std::size_t k = 0; k < large.size(); ++k) {
    if (pick < kLargeOperators[k].perMille) return large[k];
    pick -= kLargeOperators[k].perMille;
  }
  return tail[std::min(random.Below(tail.size()), random.Below(tail.size()))];
}

// Capacities as the regulator hands them out: mostly single numbers, then small blocks and
// round blocks of ten thousand and more.
std::uint64_t PickCapacity(Random& random) {
  const std::uint64_t r = random.Below(100);
  if (r < 45) return 1;
  if (r < 70) return 2 + random.Below(12);
  if (r < 80) return 10 * (1 + random.Below(99));
  if (r < 92) return 10000;
  return 100000 * (1 + random.Below(3));
}

void AppendNumber(std::string& out, std::uint64_t n) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, end);
}

// A range bound as today's registry writes it, zero-padded to seven digits.
void AppendBound(std::string& out, std::uint64_t n) {
  const std::size_t start = out.size();
  AppendNumber(out, n);
  const std::size_t length = out.size() - start;
  if (length < 7) out.insert(start, 7 - length, '0');
}

bool ParseCount(const char* text, std::uint64_t& value) {
  const char* end = text + std::strlen(text);
  const auto [stop, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && stop == end && *text != '\0';
}

int Usage() {
  std::fputs("usage: make_registry LINES OUTPUT [--seed N] [--current | --today]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::uint64_t kMaxLines = 100'000'000;
  std::uint64_t lines = 0;
  std::uint64_t seed = 1;
  bool current = false;  // today's shape, UTF-8 and eight fields
  bool today = false;    // and in a real publication's proportions
  if (argc < 3) return Usage();
  if (!ParseCount(argv[1], lines) || lines < 1 || lines > kMaxLines) {
    std::fputs("make_registry: LINES must be 1 to 100000000\n", stderr);
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--current") == 0 && !today) {
      current = true;
    } else if (std::strcmp(argv[i], "--today") == 0 && !current) {
      current = today = true;
    } else if (std::strcmp(argv[i], "--seed") != 0 || i + 1 == argc || !ParseCount(argv[++i], seed)) {
      return Usage();
    }
  }
  std::FILE* file = std::fopen(argv[2], "wb");
  if (!file) {
    std::perror(argv[2]);
    return 1;
  }

  // Texts in the file's encoding; today's lines carry two more fields, from the operator's
  // name and the region.
  const auto encode = [&](std::string_view utf8) { return current ? std::string(utf8) : ToCp1251(utf8); };
  std::vector<std::string> regions;
  for (std::string_view region : kRegions) regions.push_back(encode(region));
  std::vector<std::string> large;
  for (const Share& share : kLargeOperators) large.push_back(encode(share.name));
  std::vector<std::string> tail;
  for (const std::string& name : TailOperators()) tail.push_back(encode(name));
  const std::string_view lineBreak = current ? "\n" : "\r\n";
  const TodayRecords todayRecords;

  Random random(seed);
  std::string out = current ? "\xEF\xBB\xBF" + std::string(kHeader) + std::string(kCurrentHeader) : ToCp1251(kHeader);
  if (!current) out += lineBreak;
  const auto flush = [&] {
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    out.clear();
    return written;
  };
  // The codes 900..999 share the records in order. Each code numbers 0..9999999; its ranges
  // follow one another with now and then a gap, sized so that all of them fit.
  constexpr std::uint64_t kCodes = 100;
  constexpr std::uint64_t kNumbersPerCode = 10'000'000;
  const std::uint64_t records = lines - 1;
  bool written = true;
  for (std::uint64_t code = 0; code < kCodes && written; ++code) {
    const std::uint64_t codeRecords = (code + 1) * records / kCodes - code * records / kCodes;
    std::uint64_t next = 0;  // the first number of the code not yet in a range
    for (std::uint64_t left = codeRecords; left > 0; --left) {
      const std::uint64_t budget = (kNumbersPerCode - next) / left;
      const std::uint64_t capacity =
          std::min(today ? TodayRecords::PickCapacity(random) : PickCapacity(random), budget);
      const std::uint64_t gap = random.Below(8) == 0 ? random.Below(budget - capacity + 1) : 0;
      const std::uint64_t from = next + gap;
      next = from + capacity;

      if (current) out += lineBreak;  // between lines, none after the last
      AppendNumber(out, 900 + code);
      out += ';';
      const auto appendBound = current ? AppendBound : AppendNumber;
      appendBound(out, from);
      out += ';';
      appendBound(out, next - 1);
      out += ';';
      AppendNumber(out, capacity);
      out += ';';
      if (today) {
        todayRecords.AppendOperatorAndPlace(random, out);
      } else {
        const std::string& name = PickOperator(random, large, tail);
        out += name;
        out += ';';
        const std::string& region = regions[random.Below(regions.size())];
        out += region;
        if (current) {
          out.append(";").append(region).append(";").append(TaxpayerNumber(name));
        } else {
          out += lineBreak;
        }
      }
      if (out.size() >= (1u << 20) && !(written = flush())) break;
    }
  }
  if (!written || !flush() || std::fclose(file) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
