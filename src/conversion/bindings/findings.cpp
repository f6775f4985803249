/*
 * Tallies, for each taxpayer number, which bindings kept its records and which names were left
 * out, then turns that and the counts of a run into findings and their Russian or English wording.
 * Kept and Unkept are called record by record and share one hash table of numbers; Findings reads
 * it afterwards, with the same bindings whose indexes Kept was given. FindingsOf puts the findings
 * of the whole registry before those of single bindings and numbers. Names stay in Windows-1251
 * inside a finding and become UTF-8 only when a sentence is built.
 */
#include "conversion/bindings/findings.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "conversion/record/spelling.h"
#include "text/cp1251.h"

namespace conversion {
namespace {

// The Russian form of a noun for a count: one, few (2-4) or many.
const char* Plural(std::size_t n, const char* one, const char* few, const char* many) {
  // The numbers 11 to 14 go against their last digit, so n % 100 is tested too: 21 gives one, 22
  // gives few, but 11 and 112 give many, as do 0 and 5.
  if (n % 10 == 1 && n % 100 != 11) return one;
  if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return few;
  return many;
}

// Whether two taxpayer numbers are the same digits: a dozen bytes as two words of eight (the
// second overlapping), without a call.
bool SameNumber(std::string_view a, std::string_view b) {
  // For 12 digits the words start at 0 and 4, so bytes 4 to 7 are compared twice and none is
  // missed. Below 8 bytes n - 8 would wrap around, and above 16 the two words would leave a gap in
  // the middle, so those sizes take the plain comparison.
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 8 || n > 16) return a == b;
  const auto word = [](std::string_view s, std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + at, 8);
    return w;
  };
  return word(a, 0) == word(b, 0) && word(a, n - 8) == word(b, n - 8);
}

}  // namespace

// Needs a table that is not empty and has a free slot, or the probing would not end; Of sees to
// both. The reference holds only until slots_ is assigned anew.
std::uint32_t& InnTally::SlotOf(std::string_view inn) {
  // Numbers are a dozen digits: their first and last eight bytes, mixed, or byte by byte.
  std::uint64_t hash = inn.size();
  if (inn.size() >= 8) {
    std::uint64_t first;
    std::uint64_t last;
    std::memcpy(&first, inn.data(), 8);
    std::memcpy(&last, inn.data() + inn.size() - 8, 8);
    hash = (hash ^ first) * 0x9E3779B97F4A7C15u;
    hash = (hash ^ last) * 0x9E3779B97F4A7C15u;
  } else {
    for (const char c : inn) hash = (hash ^ static_cast<unsigned char>(c)) * 0x9E3779B97F4A7C15u;
  }
  // The mask stands in for a remainder because the table's size is a power of two: 64 at first,
  // then doubled.
  const std::size_t mask = slots_.size() - 1;
  // The start comes from the upper bits of the product, which the multiplication mixes best.
  // Entries are not removed, so the first empty slot on the way proves that the number is missing.
  for (std::size_t at = static_cast<std::size_t>(hash >> 40) & mask;; at = (at + 1) & mask) {
    std::uint32_t& slot = slots_[at];
    if (slot == 0 || SameNumber(numbers_[slot - 1].inn, inn)) return slot;
  }
}

// The pointer points into numbers_ and may dangle once a later call adds a number, so callers use
// it at once and don't store it.
InnTally::Number* InnTally::Of(std::string_view inn, bool onlyKnown) {
  // The records of one operator often come one after another.
  if (last_ != 0 && SameNumber(numbers_[last_ - 1].inn, inn)) return &numbers_[last_ - 1];
  if (slots_.empty()) slots_.assign(64, 0);
  std::uint32_t* slot = &SlotOf(inn);
  if (*slot == 0) {
    // A refused number leaves the slot empty and last_ as it was, so the table doesn't grow.
    if (onlyKnown) return nullptr;
    numbers_.emplace_back();
    numbers_.back().inn = inn;
    *slot = static_cast<std::uint32_t>(numbers_.size());
    // The 33rd number makes 66 > 64 and the table grows to 128 slots. The new number is already in
    // numbers_, so the loop places it with the others; slot pointed into the old table and must be
    // looked up again.
    if (2 * numbers_.size() > slots_.size()) {  // twice the slots, every number placed anew
      slots_.assign(2 * slots_.size(), 0);
      for (std::size_t i = 0; i < numbers_.size(); ++i) SlotOf(numbers_[i].inn) = static_cast<std::uint32_t>(i + 1);
      slot = &SlotOf(inn);
    }
  }
  last_ = *slot;
  return &numbers_[*slot - 1];
}

void InnTally::Kept(std::string_view inn, std::size_t binding) {
  Number& number = *Of(inn);
  // Ranks start at 1 because 0 means that no record of the number was kept; a number gets its rank
  // once, at its first kept record.
  if (number.firstKept == 0) number.firstKept = ++kept_;
  // A binding is listed once however many records it keeps, in the order of its first one, which
  // is also the order of the names in the finding.
  if (std::find(number.keptBy.begin(), number.keptBy.end(), binding) == number.keptBy.end()) {
    number.keptBy.push_back(binding);
  }
}

void InnTally::Unkept(std::string_view inn, const RecordLine& record) {
  // Once the limit is reached, only numbers already in the table are counted here. Kept isn't held
  // to it, so a number turned away here can still enter later, without the unkept records that
  // came before.
  Number* number = Of(inn, numbers_.size() >= kNumbers);
  if (number == nullptr) return;
  std::vector<Spelling>& unkept = number->unkept;
  // Spellings are compared by the bytes of the file; OperatorName is asked for only when a
  // spelling is new.
  const std::string_view bytes = record.NameBytes();
  // The spelling of the number's record before first: an operator's records come in runs.
  auto it = number->lastSpelling < unkept.size() && unkept[number->lastSpelling].bytes == bytes
                ? unkept.begin() + static_cast<std::ptrdiff_t>(number->lastSpelling)
                : std::find_if(unkept.begin(), unkept.end(), [&](const Spelling& s) { return s.bytes == bytes; });
  if (it == unkept.end()) {
    if (unkept.size() == kSpellings) {  // the spellings that came first are kept apart
      ++number->otherNames;
      return;
    }
    // The insertion may move the vector's elements, so the iterator it returns replaces the old
    // one.
    it = unkept.insert(unkept.end(), Spelling{std::string(bytes), std::string(record.OperatorName()), 0});
  }
  ++it->records;
  number->lastSpelling = static_cast<std::size_t>(it - unkept.begin());
}

std::vector<Finding> InnTally::Findings(const std::vector<Binding>& bindings) const {
  std::vector<const Number*> left;
  for (const Number& number : numbers_) {
    // A number without a kept record belongs to no bound operator as far as the run can tell, so
    // its names are not reported.
    if (number.firstKept != 0 && (!number.unkept.empty() || number.otherNames != 0)) left.push_back(&number);
  }
  // No two ranks are equal, so an unstable sort still gives one fixed order.
  std::sort(left.begin(), left.end(), [](const Number* a, const Number* b) { return a->firstKept < b->firstKept; });
  std::vector<Finding> findings;
  for (const Number* number : left) {
    std::string boundNames;
    for (std::size_t b : number->keptBy) boundNames += (boundNames.empty() ? "" : ", ") + bindings[b].name;
    // Spellings that differ in letter case only are one name, shown as most records spell it.
    struct Name {
      std::string upper;
      std::vector<const Spelling*> spellings;  // in file order
      std::size_t records;
    };
    std::vector<Name> names;
    for (const Spelling& spelling : number->unkept) {
      // Up to here each byte form is counted apart. Three records of "Альфа" and two of "АЛЬФА"
      // meet under one upper-cased key and give one finding of 5 records, shown as "Альфа".
      const std::string upper = text::UpperCp1251(spelling.name);
      auto it = std::find_if(names.begin(), names.end(), [&](const Name& n) { return n.upper == upper; });
      if (it == names.end()) it = names.insert(names.end(), Name{upper, {}, 0});
      it->spellings.push_back(&spelling);
      it->records += spelling.records;
    }
    SortByRecords(names, [](const Name& n) { return n.records; });
    for (const Name& name : names) {
      const Spelling* shown = *Commonest(name.spellings, [](const Spelling* s) { return s->records; });
      findings.push_back({Finding::Kind::UnboundName, boundNames, number->inn, shown->name, name.records});
    }
    // The empty name marks the records past the spellings kept apart; the describing functions
    // word it as "under other names".
    if (number->otherNames != 0) {
      findings.push_back({Finding::Kind::UnboundName, boundNames, number->inn, "", number->otherNames});
    }
  }
  return findings;
}

std::vector<Finding> DamageFindings(const ResavedCounts& counts) {
  std::vector<Finding> findings;
  // The pairs hold pointers, so a Damage is copied only into a finding that is made. Their order
  // is the order of the findings.
  for (const auto& [kind, damage] :
       {std::pair{Finding::Kind::DamagedInn, &counts.inn}, std::pair{Finding::Kind::DamagedRange, &counts.range}}) {
    if (damage->records == 0) continue;
    Finding& finding = findings.emplace_back();
    finding.kind = kind;
    finding.damage = *damage;
  }
  return findings;
}

std::vector<Finding> FindingsOf(const std::vector<Binding>& bindings, std::size_t withoutId, const InnTally& tally,
                                const RegistryRead& read) {
  std::vector<Finding> findings;
  if (read.todaysHeader) findings.emplace_back().kind = Finding::Kind::ForcedShape;
  if (read.resaved.any()) {
    Finding& note = findings.emplace_back();
    note.kind = Finding::Kind::Resaved;
    note.resaved = read.resaved;
  }
  std::vector<Finding> damaged = DamageFindings(read.resaved);
  findings.insert(findings.end(), damaged.begin(), damaged.end());
  if (withoutId != 0) {
    Finding& lines = findings.emplace_back();
    lines.kind = Finding::Kind::WithoutId;
    lines.records = withoutId;
  }
  // Bindings by number all fail for the same reason when the field is missing, so they share one
  // finding. Without the field, an unused "ИНН" binding goes to innLines while an unused binding
  // by name gets its own NothingKept.
  Finding noInn;
  noInn.kind = Finding::Kind::NoInnField;
  std::vector<Finding> nothingKept;
  for (const Binding& binding : bindings) {
    if (binding.kept != 0) continue;
    std::string line = binding.name + "=" + binding.providerId;
    if (!read.innField && !BoundInn(binding.name).empty()) {
      noInn.innLines.push_back(std::move(line));
    } else {
      nothingKept.emplace_back().binding = std::move(line);
    }
  }
  // Added before the single bindings although both were gathered in one loop; DescribeFindings
  // cuts the list after ten, so the order decides what is seen.
  if (!noInn.innLines.empty()) findings.push_back(std::move(noInn));
  findings.insert(findings.end(), nothingKept.begin(), nothingKept.end());
  std::vector<Finding> unbound = tally.Findings(bindings);
  findings.insert(findings.end(), unbound.begin(), unbound.end());
  return findings;
}

namespace {

// Binding lines (Windows-1251) in UTF-8, each between `open` and `close`, joined by ", ".
std::string Listed(const std::vector<std::string>& lines, const char* open, const char* close) {
  // An empty text marks the first line, which works because the quotes around it make even an
  // empty line leave something behind.
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : ", ") + (open + text::Cp1251ToUtf8(line)) + close;
  return text;
}

// The records and the first of a damage, in the words of `language`'s finding: "в N записях
// (первая — строка K: «F»)" or "in N records (first at line K: "F")". The field is ASCII.
std::string Damaged(const Damage& damage, bool russian) {
  const std::size_t n = damage.records;
  const std::string line = std::to_string(damage.firstLine);
  if (russian) {
    // After "в" the noun has only two forms, so few and many are the same: 1 and 21 take "записи",
    // 2 and 11 "записях".
    return "в " + std::to_string(n) + " " + Plural(n, "записи", "записях", "записях") + " (первая — строка " + line +
           ": «" + damage.firstField + "»)";
  }
  return "in " + std::to_string(n) + (n == 1 ? " record" : " records") + " (first at line " + line + ": \"" +
         damage.firstField + "\")";
}

}  // namespace

std::string DescribeFinding(const Finding& finding) {
  switch (finding.kind) {
    case Finding::Kind::NothingKept:
      return "Привязка «" + text::Cp1251ToUtf8(finding.binding) + "» не нашла ни одной записи";
    case Finding::Kind::ForcedShape:
      return "Первая строка реестра показывает нынешний вид, а он прочитан как прежний (--source-format legacy)";
    case Finding::Kind::WithoutId: {
      const std::size_t n = finding.records;
      // Noun and verb are chosen by the same count, so they agree: 21 gives "строка" with
      // "привязывает", 22 "строки" with "привязывают".
      return std::to_string(n) + " " + Plural(n, "строка", "строки", "строк") + " привязок без ИД ничего не " +
             Plural(n, "привязывает", "привязывают", "привязывают");
    }
    case Finding::Kind::NoInnField:
      return "В реестре нет поля ИНН: привязки по ИНН не применяются: " + Listed(finding.innLines, "«", "»");
    case Finding::Kind::Resaved: {
      // The two counts are worded apart, each with its own noun form; a count of 0 takes the many
      // form.
      const std::size_t q = finding.resaved.quoted;
      const std::size_t p = finding.resaved.padded;
      return "Файл реестра пересохранён табличной программой (поля в кавычках в " + std::to_string(q) + " " +
             Plural(q, "записи", "записях", "записях") + ", номера без ведущих нулей в " + std::to_string(p) + " " +
             Plural(p, "записи", "записях", "записях") + "): результат записан как из опубликованного файла";
    }
    case Finding::Kind::DamagedInn:
      return "Поле ИНН испорчено табличной программой " + Damaged(finding.damage, true) +
             ": скачайте опубликованный файл";
    case Finding::Kind::DamagedRange:
      return "Диапазон номеров испорчен табличной программой " + Damaged(finding.damage, true) +
             ": скачайте опубликованный файл";
    case Finding::Kind::UnboundName: break;
  }
  // Only UnboundName leaves the switch and arrives here. The number goes in unconverted, as digits
  // are the same in Windows-1251 and UTF-8.
  const std::size_t n = finding.records;
  const std::string under =
      finding.name.empty() ? "под другими именами" : "под именем " + text::Cp1251ToUtf8(finding.name);
  return text::Cp1251ToUtf8(finding.binding) + ": ещё " + std::to_string(n) + " " +
         Plural(n, "запись", "записи", "записей") + " того же ИНН " + finding.inn + " " + under + " не " +
         Plural(n, "привязана", "привязаны", "привязаны");
}

std::string EnglishFinding(const Finding& finding) {
  const auto records = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); };
  switch (finding.kind) {
    case Finding::Kind::NothingKept: return "Binding \"" + text::Cp1251ToUtf8(finding.binding) + "\" kept no record";
    case Finding::Kind::ForcedShape:
      return "The registry's first line shows today's shape, but it was read as the legacy one (--source-format "
             "legacy)";
    case Finding::Kind::WithoutId:
      return std::to_string(finding.records) +
             (finding.records == 1 ? " line without an ID binds nothing" : " lines without an ID bind nothing");
    case Finding::Kind::NoInnField:
      return "The registry has no ИНН field: bindings by INN do not apply: " + Listed(finding.innLines, "\"", "\"");
    case Finding::Kind::Resaved:
      return "The registry was re-saved by a spreadsheet program (fields in quotes in " +
             records(finding.resaved.quoted) + ", numbers without their leading zeros in " +
             records(finding.resaved.padded) + "): the result is written as from the published file";
    case Finding::Kind::DamagedInn:
      return "The ИНН field was damaged by a spreadsheet program " + Damaged(finding.damage, false) +
             ": download the published file";
    case Finding::Kind::DamagedRange:
      return "The range of numbers was damaged by a spreadsheet program " + Damaged(finding.damage, false) +
             ": download the published file";
    case Finding::Kind::UnboundName: break;
  }
  // Noun and verb both follow the count: "1 more record ... is not bound", "2 more records ... are
  // not bound".
  const std::size_t n = finding.records;
  const std::string under =
      finding.name.empty() ? "under other names" : "under the name " + text::Cp1251ToUtf8(finding.name);
  return text::Cp1251ToUtf8(finding.binding) + ": " + std::to_string(n) + " more record" + (n == 1 ? "" : "s") +
         " of the same INN " + finding.inn + " " + under + (n == 1 ? " is" : " are") + " not bound";
}

std::string DescribeFindings(const std::vector<Finding>& findings) {
  constexpr std::size_t kMostShown = 10;
  std::string text;
  for (std::size_t i = 0; i < findings.size() && i < kMostShown; ++i) {
    text += (i == 0 ? "" : "\n") + DescribeFinding(findings[i]);
  }
  // With 12 findings, ten lines are followed by one that gives 2 as the rest. No findings give an
  // empty text.
  if (findings.size() > kMostShown) text += "\nИ ещё замечаний: " + std::to_string(findings.size() - kMostShown);
  return text;
}

}  // namespace conversion
