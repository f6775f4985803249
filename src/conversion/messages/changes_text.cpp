/*
 * Puts the outcome of a comparison between the old and the new result into words. Teller joins the
 * language's word table with the style's way of writing counts, and the public functions build
 * their lines through it or its table. Provider IDs and operator names arrive in Windows-1251 and
 * are converted to UTF-8 as they are inserted, while file names and the read error go in as they
 * come.
 */
#include "conversion/messages/changes_text.h"

#include "text/cp1251.h"
#include "text/filled.h"

namespace conversion {
namespace {

// Applies to the box alone; the summary lists every provider ID, while the limit on holders below
// holds in both styles.
constexpr std::size_t kMostShownIds = 10;
constexpr std::size_t kMostShownHolders = 3;

// The wording of one language. Each table must set every field, since one left out would be a null
// pointer and break the string building. A "%" letter must match the one passed to text::Filled at
// the place of use.
struct Words {
  const char* same;
  const char* sameNumbers;
  const char* against;     // before the provider IDs' lines in the box
  const char* total;       // "%a" and "%r" where the counts go
  const char* idLine;      // "%i", "%a", "%r"
  const char* moreIds;     // before the count of IDs not shown
  const char* toId;        // before a holding ID
  const char* toOperator;  // before an unbound operator's name
  const char* unbound;     // behind it
  const char* inn;         // before its taxpayer number
  const char* notInRegistry;
  const char* elsewhere;  // the holders past those shown
  const char* unreadable;
  const char* tooLarge;  // "%m" where the limit in MiB goes
  const char* notAResult;
  const char* takes;          // the question's first line
  const char* lossLine;       // "%i", "%r", "%h" (what the ID had)
  const char* replaceOld;     // the question's last line
  const char* notLikeResult;  // "%f" where the file's name goes
  const char* kept;           // "%f" where the backup's name goes
  const char* wouldBeKept;    // the same in a dry run
};

constexpr Words kRussian = {
    .same = "Файл не изменился",
    .sameNumbers = "По сравнению с прежним файлом номера не изменились",
    .against = "По сравнению с прежним файлом:",
    .total = "По сравнению с прежним файлом: добавлено номеров: %a, убрано номеров: %r",
    .idLine = "ID %i: добавлено номеров: %a, убрано номеров: %r",
    .moreIds = "И ещё ID: ",
    .toId = "к ID ",
    .toOperator = "к ",
    .unbound = ", без привязки",
    .inn = "ИНН ",
    .notInRegistry = "нет в реестре",
    .elsewhere = "к прочим",
    .unreadable = "Прежний файл не сравнивался: его не удалось прочитать",
    .tooLarge = "Прежний файл не сравнивался: новый результат больше %m МиБ",
    .notAResult = "Прежний файл не сравнивался: это не файл результата",
    .takes = "Новый файл отнимает номера у сервис-провайдеров:",
    .lossLine = "ID %i: убрано номеров: %r из %h",
    .replaceOld = "Заменить прежний файл?",
    .notLikeResult = "Файл %f не похож на результат: заменить его?",
    .kept = "Прежний файл сохранён как %f",
    .wouldBeKept = "Прежний файл был бы сохранён как %f",
};

constexpr Words kEnglish = {
    .same = "The file has not changed",
    .sameNumbers = "Against the old file the numbers have not changed",
    .against = "Against the old file:",
    .total = "Against the old file: %a numbers added, %r removed",
    .idLine = "ID %i: numbers added: %a, removed: %r",
    .moreIds = "And more IDs: ",
    .toId = "to ID ",
    .toOperator = "to ",
    .unbound = ", bound to no ID",
    .inn = "INN ",
    .notInRegistry = "not in the registry",
    .elsewhere = "elsewhere",
    .unreadable = "The old file was not compared: it could not be read",
    .tooLarge = "The old file was not compared: the new result is larger than %m MiB",
    .notAResult = "The old file was not compared: it is not a result file",
    .takes = "The new file takes numbers from provider IDs:",
    .lossLine = "ID %i: %r of %h numbers removed",
    .replaceOld = "Replace the old file?",
    .notLikeResult = "The file %f does not look like a result: replace it?",
    .kept = "The old file is kept as %f",
    .wouldBeKept = "The old file would be kept as %f",
};

// Holds the choice of words and count format for one message, so that the functions below need not
// test language and style at each count or name.
class Teller {
 public:
  // The box style takes the Russian table whatever language is passed; the language counts only
  // for the summary.
  Teller(text::Language language, ChangeStyle style)
      : words_(style == ChangeStyle::Box || language == text::Language::Russian ? kRussian : kEnglish), style_(style) {}

  const Words& words() const { return words_; }

  std::string Count(std::uint64_t n) const { return style_ == ChangeStyle::Box ? Grouped(n) : std::to_string(n); }

  std::string Id(const ProviderChanges& p) const {
    return text::Filled(words_.idLine,
                        {{'i', text::Cp1251ToUtf8(p.providerId)}, {'a', Count(p.added)}, {'r', Count(p.removed)}});
  }

  std::string HolderName(const Holder& h) const {
    // The two kinds that name no operator or ID leave the switch and share one wording, "not in
    // the registry".
    switch (h.kind) {
      case Holder::Kind::BoundId: return words_.toId + text::Cp1251ToUtf8(h.providerId);
      case Holder::Kind::Unbound:
        // An unbound operator reads as "to NAME (INN 123), bound to no ID"; without a taxpayer
        // number the parentheses go too.
        return words_.toOperator + text::Cp1251ToUtf8(h.name) +
               (h.inn.empty() ? "" : " (" + std::string(words_.inn) + h.inn + ")") + words_.unbound;
      case Holder::Kind::NotInRegistry:
      case Holder::Kind::NotPlaced: break;
    }
    return words_.notInRegistry;
  }

  // The holders of the removed numbers, the largest three, then the rest summed.
  std::string Holders(const ProviderChanges& p) const {
    std::string out;
    std::uint64_t rest = 0;
    for (std::size_t i = 0; i < p.holders.size(); ++i) {
      // Takes the first three as they stand, without sorting, so p.holders must already run from
      // the largest count down. With counts 50, 20, 10, 5 and 2 the first three get a line each
      // and the last line sums the others to 7.
      if (i < kMostShownHolders) {
        out += "    " + HolderName(p.holders[i]) + ": " + Count(p.holders[i].numbers) + "\n";
      } else {
        rest += p.holders[i].numbers;
      }
    }
    if (rest != 0) out += "    " + std::string(words_.elsewhere) + ": " + Count(rest) + "\n";
    return out;
  }

 private:
  // Refers to one of the two constant tables, which live as long as the program, so a reference
  // from words() stays valid after the Teller is gone. DescribeKept relies on that.
  const Words& words_;
  ChangeStyle style_;
};

}  // namespace

std::string Grouped(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes in wherever a multiple of three digits is left: 8070000 gets one before the
    // second digit (six left) and one before the fifth (three left). Testing i keeps a six-digit
    // number from beginning with a space.
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

std::string DescribeChanges(const Changes& changes, text::Language language, ChangeStyle style) {
  const Teller teller(language, style);
  const Words& words = teller.words();
  // The states without a comparison return here, before the flags, totals and provider list of one
  // are used.
  switch (changes.old) {
    case Changes::Old::None: return "";
    case Changes::Old::Unreadable:
      return words.unreadable + (changes.readError.empty() ? "" : " (" + changes.readError + ")") + "\n";
    case Changes::Old::TooLarge:
      // The shift turns a limit in bytes into whole MiB, as 1048576 >> 20 is 1.
      return text::Filled(words.tooLarge, {{'m', std::to_string(kMostCompared >> 20)}}) + "\n";
    case Changes::Old::NotAResult: return std::string(words.notAResult) + "\n";
    case Changes::Old::Compared: break;
  }
  if (changes.identical) return std::string(words.same) + "\n";
  // The files differ, yet no provider ID has changes to list, so only the numbers are said to be
  // the same.
  if (changes.providers.empty()) return std::string(words.sameNumbers) + "\n";
  const bool box = style == ChangeStyle::Box;
  std::string out =
      box ? std::string(words.against) + "\n"
          : text::Filled(words.total, {{'a', teller.Count(changes.added)}, {'r', teller.Count(changes.removed)}}) +
                "\n";
  // With 13 provider IDs the box shows 10 and a closing line counts the other 3; the summary shows
  // them all, so that line never appears there.
  const std::size_t shown = box ? std::min(changes.providers.size(), kMostShownIds) : changes.providers.size();
  for (std::size_t i = 0; i < shown; ++i) {
    out += (box ? "" : "  ") + teller.Id(changes.providers[i]) + "\n" + teller.Holders(changes.providers[i]);
  }
  if (shown < changes.providers.size()) out += words.moreIds + std::to_string(changes.providers.size() - shown) + "\n";
  return out;
}

std::string ConsentQuestion(const Changes& changes, const std::string& resultName, text::Language language,
                            ChangeStyle style) {
  const Teller teller(language, style);
  const Words& words = teller.words();
  // A file that is no result has no losses to list, so its question is this one line and names the
  // file instead.
  if (changes.old == Changes::Old::NotAResult) return text::Filled(words.notLikeResult, {{'f', resultName}}) + "\n";
  std::string out = std::string(words.takes) + "\n";
  for (const ProviderChanges& p : changes.providers) {
    // Names only the provider IDs whose loss LosesMuch reports. If none did, the heading and the
    // question would still be returned, so callers should ask NeedsConsent first.
    if (!p.LosesMuch()) continue;
    out += text::Filled(
               words.lossLine,
               {{'i', text::Cp1251ToUtf8(p.providerId)}, {'r', teller.Count(p.removed)}, {'h', teller.Count(p.had)}}) +
           "\n" + teller.Holders(p);
  }
  return out + words.replaceOld + "\n";
}

std::string DescribeKept(const std::string& backupName, bool dryRun, text::Language language) {
  if (backupName.empty()) return "";
  // The summary style is passed because the box style would override the language with Russian.
  const Words& words = Teller(language, ChangeStyle::Summary).words();
  return text::Filled(dryRun ? words.wouldBeKept : words.kept, {{'f', backupName}}) + "\n";
}

std::string ListChangedRanges(const Changes& changes, text::Language language) {
  const Teller teller(language, ChangeStyle::Summary);
  // A range as "code from-to (count)", one line per code it spans.
  const auto lines = [](const char* sign, NumberRange range, const std::string& tail) {
    std::string out;
    for (std::uint64_t first = range.first; first <= range.last;) {
      // Dividing and multiplying by kCodeSpan rounds down to the first number of the code, and the
      // span less one leads to its last. If the span is 10000000, the range 9129999990 to
      // 9130000009 is cut after 9129999999 into two lines of 10 numbers each.
      const std::uint64_t last = std::min(range.last, first / kCodeSpan * kCodeSpan + kCodeSpan - 1);
      out += sign + FormatRange({first, last}) + " (" + std::to_string(last - first + 1) + ")" + tail + "\n";
      first = last + 1;
    }
    return out;
  };
  std::string out;
  for (const ProviderChanges& p : changes.providers) {
    out += "ID " + text::Cp1251ToUtf8(p.providerId) + "\n";
    // The added ranges of an ID come before its removed ones, so the list as a whole does not run
    // in number order.
    for (const NumberRange& range : p.addedRanges) out += lines("+ ", range, "");
    for (const RemovedRange& r : p.removedRanges) {
      // The holder is an index into the holders of this same provider, so that list must not be
      // reordered or shortened once the ranges refer to it.
      out += lines("- ", r.range, " " + teller.HolderName(p.holders[r.holder]));
    }
  }
  return out;
}

}  // namespace conversion
