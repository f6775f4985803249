/*
 * Draws the operator, region, territory and taxpayer number that end a generated record, and the
 * record's capacity, with frequencies set by fixed weights. The TodayRecords constructor turns the
 * tables, plus 60 made-up small operators, into lists, each paired with a WeightedPick whose
 * indexes match it; after that the object is only read. AppendOperatorAndPlace picks an operator,
 * then a place from the list that suits it, then a spelling, and appends the text to the caller's
 * string. The picks depend on nothing but the caller's Random, so the number and order of draws
 * decide the bytes a seed gives.
 */
#include "today_registry.h"

#include <algorithm>
#include <iterator>

#include "operator_words.h"

namespace {

// The large operators, their shares of the records in hundred-thousandths and their
// spellings with their weights; the small ones share what is left.
struct Spelling {
  std::string_view name;
  // Relative to the operator's other spellings: 86, 12 and 2 read as percentages only because they
  // add up to 100, while 999 and 1 mean one record in a thousand.
  unsigned weight;
};
struct LargeOperator {
  std::string_view taxpayerNumber;
  unsigned share;
  // Rows with fewer spellings leave the other slots zeroed, and the constructor stops at the first
  // zero weight, so the used slots must come first with positive weights.
  Spelling spellings[3];
  bool donetsk = false;
};
constexpr LargeOperator kLargeOperators[] = {
    {"9308013351",
     22530,
     {{"ГОСУДАРСТВЕННОЕ УНИТАРНОЕ ПРЕДПРИЯТИЕ ДОНЕЦКОЙ НАРОДНОЙ РЕСПУБЛИКИ «РЕСПУБЛИКАНСКИЙ "
       "ОПЕРАТОР СВЯЗИ»",
       999},
      {"ГУП ДНР \"РОС\"", 1}},
     true},
    {"7713076301", 8800, {{"ПАО \"ВЫМПЕЛКОМ\"", 1}}},
    {"7812014560", 8460, {{"ПАО \"МЕГАФОН\"", 86}, {"ПАО \"МегаФон\"", 12}, {"ПАО \"Мегафон\"", 2}}},
    {"7705017253", 7640, {{"АО \"МТТ\"", 1}}},
    {"7743895280", 6580, {{"ООО \"Т2 Мобайл\"", 59}, {"ООО \"Т2 МОБАЙЛ\"", 41}}},
    {"7707049388", 5780, {{"ПАО \"Ростелеком\"", 75}, {"ПАО \"РОСТЕЛЕКОМ\"", 25}}},
    {"7740000076",
     5560,
     {{"ПАО \"МТС\"", 60}, {"ПАО \"Мобильные ТелеСистемы\"", 34}, {"ПАО \"МОБИЛЬНЫЕ ТЕЛЕСИСТЕМЫ\"", 6}}},
    {"7743200179", 5350, {{"ООО \"Т-МОБ\"", 1}}},
    {"7701725181", 4290, {{"ООО \"Скартел\"", 79}, {"ООО \"СКАРТЕЛ\"", 21}}},
    {"7736264044", 3890, {{"ООО \"СБЕРБАНК-ТЕЛЕКОМ\"", 59}, {"ООО \"Сбербанк-Телеком\"", 41}}},
    {"2308210371", 2880, {{"ООО \"К-ТЕЛЕКОМ\"", 99}, {"ООО \"К-телеком\"", 1}}, true},
    {"7702527584", 2530, {{"ООО \"МИРАНДА-МЕДИА\"", 99}, {"ООО \"Миранда-медиа\"", 1}}, true},
    {"7727443720", 2370, {{"ООО \"НМК\"", 1}}},
    {"7709362765", 2280, {{"ООО \"ТТК-СВЯЗЬ\"", 68}, {"ООО \"ТТК-Связь\"", 32}}},
};
// The large shares add up to 88940, and 100000 - 88940 = 11060. The large weights are scaled
// against this figure, so changing a share above without changing this one shifts the other
// operators' proportions too.
constexpr unsigned kSmallOperatorsShare = 11060;
// The least common multiple of 20 place words and 15 trade words, hence the most distinct pairs
// this scheme gives: k = 60 would repeat the name of k = 0.
constexpr unsigned kSmallOperators = 60;

// The small operators' names: the k-th joins place word k mod 20 with trade word k mod 15,
// so the 60 are distinct, under a legal form; most are spelled in capitals only, every
// fourth in capitals and in mixed case.
constexpr std::string_view kLegalForms[] = {"ООО", "АО", "ООО", "ООО", "ПАО", "ЗАО"};
// Two digits each, because TaxpayerNumber adds eight more to reach ten.
constexpr std::string_view kRegionPrefixes[] = {"77", "78", "50", "54", "66", "23", "16", "61"};

// Where the national operators' ranges lie, as the registry's "Регион" and the address
// register's "Территория ГАР" (empty: the same text) name it, weighted by the records of a
// real publication; 2% of the records give "-" as the region.
constexpr struct {
  std::string_view region;
  std::string_view territory;
  // Rows are picked by index, not by region, so one region may stand twice with different
  // territories, as "Москва и Московская область" does with weights 790 and 15.
  unsigned weight;
} kNationalPlaces[] = {
    {"Москва и Московская область", "Город Москва, Московская область", 790},
    {"г. Санкт-Петербург и Ленинградская область", "Город Санкт-Петербург, Ленинградская область", 435},
    {"Краснодарский край", "", 307},
    {"Ростовская обл.", "Ростовская область", 260},
    {"Республика Татарстан", "", 253},
    {"Новосибирская обл.", "Новосибирская область", 235},
    {"г. Москва и Московская область", "Город Москва, Московская область", 226},
    {"Свердловская обл.", "Свердловская область", 213},
    {"Самарская обл.", "Самарская область", 210},
    {"Челябинская обл.", "Челябинская область", 203},
    {"Красноярский край", "", 201},
    {"Алтайский край", "", 197},
    {"Омская обл.", "Омская область", 175},
    {"Саратовская обл.", "Саратовская область", 169},
    {"Донецкая Народная Республика", "", 165},
    {"Рязанская обл.", "Рязанская область", 164},
    {"Нижегородская обл.", "Нижегородская область", 164},
    {"Воронежская обл.", "Воронежская область", 160},
    {"Тюменская обл.", "Тюменская область", 153},
    {"Республика Башкортостан", "", 144},
    {"Пермский край", "", 143},
    {"Волгоградская обл.", "Волгоградская область", 143},
    {"Ставропольский край", "", 141},
    {"Ярославская обл.", "Ярославская область", 140},
    {"Ульяновская обл.", "Ульяновская область", 140},
    {"Республика Коми", "", 137},
    {"Республика Хакасия", "", 136},
    {"Республика Бурятия", "", 136},
    {"Иркутская обл.", "Иркутская область", 135},
    {"Приморский край", "", 132},
    {"Владимирская обл.", "Владимирская область", 130},
    {"Тверская обл.", "Тверская область", 129},
    {"Тульская обл.", "Тульская область", 127},
    {"Оренбургская обл.", "Оренбургская область", 127},
    {"Липецкая обл.", "Липецкая область", 125},
    {"Калужская обл.", "Калужская область", 125},
    {"Республика Дагестан", "", 123},
    {"Белгородская обл.", "Белгородская область", 122},
    {"Удмуртская Республика", "", 117},
    {"Брянская обл.", "Брянская область", 116},
    {"Пензенская обл.", "Пензенская область", 115},
    {"Чувашская Республика", "Чувашская Республика - Чувашия", 114},
    {"Ханты - Мансийский - Югра АО", "Ханты-Мансийский автономный округ - Югра", 114},
    {"Кировская обл.", "Кировская область", 111},
    {"Республика Мордовия", "", 110},
    {"Томская обл.", "Томская область", 109},
    {"Республика Марий Эл", "", 109},
    {"Вологодская обл.", "Вологодская область", 108},
    {"Тамбовская обл.", "Тамбовская область", 106},
    {"Орловская обл.", "Орловская область", 105},
    {"Калининградская обл.", "Калининградская область", 104},
    {"Смоленская обл.", "Смоленская область", 103},
    {"Ивановская обл.", "Ивановская область", 103},
    {"Курская обл.", "Курская область", 102},
    {"Мурманская обл.", "Мурманская область", 98},
    {"Кемеровская обл.", "Кемеровская область - Кузбасс", 98},
    {"Хабаровский край", "", 96},
    {"Новгородская обл.", "Новгородская область", 96},
    {"Курганская обл.", "Курганская область", 96},
    {"Ямало-Ненецкий АО", "Ямало-Ненецкий автономный округ", 93},
    {"Кемеровская область - Кузбасс", "", 93},
    {"Псковская обл.", "Псковская область", 90},
    {"Костромская обл.", "Костромская область", 90},
    {"Астраханская обл.", "Астраханская область", 90},
    {"Республика Карелия", "", 89},
    {"Республика Тыва", "", 87},
    {"Республика Адыгея", "", 79},
    {"Чеченская Республика", "", 77},
    {"Камчатский край", "", 74},
    {"Сахалинская обл.", "Сахалинская область", 73},
    {"Республика Северная Осетия - Алания", "", 69},
    {"Республика Саха /Якутия/", "Республика Саха (Якутия)", 66},
    {"Республика Алтай", "", 65},
    {"Архангельская обл.", "Архангельская область", 65},
    {"Амурская обл.", "Амурская область", 64},
    {"Кабардино-Балкарская Республика", "", 62},
    {"Забайкальский край", "", 59},
    {"Магаданская обл.", "Магаданская область", 58},
    {"Еврейская автономная обл.", "Еврейская автономная область", 57},
    {"Республика Ингушетия", "", 53},
    {"Карачаево-Черкесская Республика", "", 49},
    {"г. Москва * Московская область", "Город Москва, Московская область", 48},
    {"Республика Калмыкия", "", 48},
    {"Архангельская область и Ненецкий автономный округ", "Архангельская область, Ненецкий автономный округ", 48},
    {"г. Санкт-Петербург * Ленинградская область", "Город Санкт-Петербург, Ленинградская область", 41},
    {"Российская Федерация", "", 37},
    {"Чукотский АО", "Чукотский автономный округ", 29},
    {"Луганская Народная Республика", "", 20},
    {"Республика Крым и г. Севастополь", "Республика Крым, Город Севастополь", 19},
    {"Чувашская Республика - Чувашия", "", 18},
    {"Москва и Московская область", "Московская область, Город Москва", 15},
    {"Кемеровская область - Кузбасс обл.", "Кемеровская область - Кузбасс", 15},
    {"г. Санкт-Петербург и Ленинградская область", "Ленинградская область, Город Санкт-Петербург", 12},
    {"Ханты-Мансийский автономный округ - Югра", "", 12},
    {"Ханты-Мансийский АО - Югра", "Ханты-Мансийский автономный округ - Югра", 12},
    {"Ненецкий АО", "Ненецкий автономный округ", 12},
    {"Ямало-Ненецкий автономный округ", "", 11},
    {"Новосибирская область", "", 11},
    {"Архангельская область * Ненецкий автономный округ", "Ненецкий автономный округ, Архангельская область", 10},
    {"Ростовская область", "", 9},
    {"Республика Удмуртская", "Удмуртская Республика", 9},
    {"г. Норильск|Красноярский край", "г. Норильск|г.о. город Норильск|Красноярский край", 4},
    {"г. Псков|Псковская обл.", "г. Псков|г.о. город Псков|Псковская область", 1},
    {"Московская область * Москва|Московская область * Москва", "Московская область, Город Москва", 1},
    {"Корякский округ|Камчатский край",
     "м.р-н Муниципальные районы Камчатского края, входящие в состав Корякского округа|Камчатский край", 1},
};
constexpr unsigned kNoRegionPerMille = 20;

// Where the Donetsk republic's operators' ranges lie: there, but for 2% of them placed as
// the national ones are.
constexpr std::string_view kDonetsk = "Донецкая Народная Республика";
constexpr unsigned kDonetskElsewherePerMille = 20;

// Capitals of the UTF-8 texts above: a..z, а..я and ё.
std::string Upper(std::string_view utf8) {
  // A letter and its capital take the same number of bytes here, so the copy can be changed in
  // place.
  std::string out(utf8);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 32);
    } else if (c == 0xD0 && i + 1 < out.size()) {
      const auto next = static_cast<unsigned char>(out[++i]);
      // а..п are D0 B0 to D0 BF and their capitals D0 90 to D0 9F, so only the second byte
      // changes. Capitals lie below B0 and stay as they are.
      if (next >= 0xB0 && next <= 0xBF) out[i] = static_cast<char>(next - 0x20);  // а..п
    } else if (c == 0xD1 && i + 1 < out.size()) {
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x80 && next <= 0x8F) {  // р..я
        // The lead byte changes as well for these: р is D1 80 and Р is D0 A0, so the second byte
        // rises by 0x20 instead of falling.
        out[i] = '\xD0';
        out[++i] = static_cast<char>(next + 0x20);
      } else if (next == 0x91) {  // ё
        // ё (D1 91) and Ё (D0 81) lie outside the runs of the other letters, so neither offset
        // fits them.
        out[i] = '\xD0';
        out[++i] = '\x81';
      }
    }
  }
  return out;
}

// A taxpayer number for a name, the same on every platform (FNV-1a).
std::string TaxpayerNumber(std::string_view name, std::string_view prefix) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  // Without the cast, a platform with signed char would extend the sign of the Cyrillic bytes into
  // the hash's upper bits and give other numbers.
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  // Adding 100000000 and then dropping the leading 1 keeps the zeros: a remainder of 42 becomes
  // 100000042, then "00000042".
  std::string digits = std::to_string(100000000u + hash % 100000000u);
  return std::string(prefix) + digits.substr(1);
}

}  // namespace

// Stores the running total, so weights 7 and 3 become 7 and 10. Callers add weights in the order
// of the list they pick from, since Pick returns only an index.
void WeightedPick::Add(std::uint64_t weight) { ends_.push_back((ends_.empty() ? 0 : ends_.back()) + weight); }

// Needs at least one positive weight added before, because the total is the divisor of the draw.
std::size_t WeightedPick::Pick(Random& random) const {
  const std::uint64_t at = random.Below(ends_.back());
  // Finds the first sum strictly above the draw: with sums 7 and 10, draws 0 to 6 give index 0 and
  // 7 to 9 give index 1. A lower_bound would hand draw 7 to index 0.
  const auto end = std::upper_bound(ends_.begin(), ends_.end(), at);
  return static_cast<std::size_t>(end - ends_.begin());
}

TodayRecords::TodayRecords() {
  // The small operators' weights fall by a tenth from one to the next, so that the last hold
  // a few records of a real publication's size; the large ones' are scaled to their sum.
  std::uint64_t smallSum = 0;
  // Starts high so that 59 integer cuts lose almost nothing: the last weight is still about
  // 2,000,000,000. The first small operator gets about 1.1% of the records, the last about one in
  // 45,000.
  std::uint64_t weight = 1'000'000'000'000u;
  for (unsigned k = 0; k < kSmallOperators; ++k, weight = weight * 9 / 10) {
    // For example, k = 23 joins place word 3 and trade word 8 with a space; multiples of 3 get a
    // hyphen.
    const std::string name = std::string(kPlaceWords[k % std::size(kPlaceWords)]) + (k % 3 ? " " : "-") +
                             std::string(kTradeWords[k % std::size(kTradeWords)]);
    const std::string form(kLegalForms[k % std::size(kLegalForms)]);
    Operator& op = operators_.emplace_back();
    op.spellings.push_back(form + " \"" + Upper(name) + "\"");
    // Hashed from the first spelling only, so an operator with two spellings keeps one number.
    op.taxpayerNumber = TaxpayerNumber(op.spellings[0], kRegionPrefixes[k % std::size(kRegionPrefixes)]);
    op.donetsk = false;
    op.spelling.Add(k % 4 == 0 ? 7 : 1);
    if (k % 4 == 0) {
      op.spellings.push_back(form + " \"" + name + "\"");
      op.spelling.Add(3);
    }
    operator_.Add(weight);
    smallSum += weight;
  }
  for (const LargeOperator& large : kLargeOperators) {
    Operator& op = operators_.emplace_back();
    op.taxpayerNumber = large.taxpayerNumber;
    op.donetsk = large.donetsk;
    for (const Spelling& spelling : large.spellings) {
      if (spelling.weight == 0) break;
      op.spellings.emplace_back(spelling.name);
      op.spelling.Add(spelling.weight);
    }
    // A share of 22530 becomes about 2.04 times smallSum, which is 22.53% of the final total.
    // Multiplying first keeps the precision, and the product, about 2.2e17 at most, fits 64 bits.
    operator_.Add(smallSum * large.share / kSmallOperatorsShare);
  }
  for (const auto& place : kNationalPlaces) {
    const std::string_view territory = place.territory.empty() ? place.region : place.territory;
    // Both views point at string literals, which outlive the object.
    national_.places.push_back({place.region, territory});
    national_.pick.Add(place.weight);
  }
  // The registry names the republic two ways, and now and then gives no region.
  donetsk_.places = {{kDonetsk, kDonetsk}, {"Республика Донецкая Народная", kDonetsk}, {"-", kDonetsk}};
  // In the order of the places above: 4392 of 4622 picks, about 95%, give the first name and 7
  // give "-".
  for (unsigned placeWeight : {4392, 223, 7}) donetsk_.pick.Add(placeWeight);
}

// The limits on r are cumulative percentages, so the bands are 35, 35, 8, 2, 2, 10 and 8 wide.
// Adding 2 to Below(8) gives 2 to 9, which keeps 100, 1000 and 10000 to their own bands. The
// smallest result is 1.
std::uint64_t TodayRecords::PickCapacity(Random& random) {
  const std::uint64_t r = random.Below(100);
  if (r < 35) return 100;
  if (r < 70) return 1000;
  if (r < 78) return 100 * (2 + random.Below(8));
  if (r < 80) return 1000 * (2 + random.Below(8));
  if (r < 82) return 10000;
  if (r < 92) return 10 * (1 + random.Below(9));
  return 1 + random.Below(99);
}

// Takes four draws, or five when a Donetsk operator is placed elsewhere.
void TodayRecords::AppendOperatorAndPlace(Random& random, std::string& out) const {
  const Operator& op = operators_[operator_.Pick(random)];
  // The draw happens only for operators marked donetsk; 20 to 999 keeps the record in the
  // republic, which is 98%.
  const bool donetsk = op.donetsk && random.Below(1000) >= kDonetskElsewherePerMille;
  const Places& places = donetsk ? donetsk_ : national_;
  const Place& place = places.places[places.pick.Pick(random)];
  // Skipped for the Donetsk list, which has a "-" row of its own. The territory is still written
  // in full.
  const bool noRegion = !donetsk && random.Below(1000) < kNoRegionPerMille;
  out.append(op.spellings[op.spelling.Pick(random)]).append(";");
  out.append(noRegion ? "-" : place.region).append(";");
  // No separator follows the last field; the caller puts the line break before the next record.
  out.append(place.territory).append(";").append(op.taxpayerNumber);
}
