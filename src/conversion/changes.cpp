#include "conversion/changes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

#include "conversion/byte_search.h"

namespace conversion {
namespace {

// Calls onLine(line) for each line of a text whose every line ends with CR LF, the line
// without its CR LF. Returns false, having stopped, where a NUL, a CR without its LF or an LF
// without its CR stands, or where the last line has no CR LF.
template <class OnLine>
bool ForEachLine(std::string_view text, OnLine&& onLine) {
  std::size_t start = 0;
  std::size_t lf = std::string_view::npos;  // where the LF of the last CR stands
  bool sound = true;
  ForEachOf<'\r', '\n', '\0'>(text, 0, [&](std::size_t at) {
    if (at == lf) return true;
    if (text[at] != '\r' || at + 1 == text.size() || text[at + 1] != '\n') return sound = false;
    onLine(text.substr(start, at - start));
    start = at + 2;
    lf = at + 1;
    return true;
  });
  return sound && start == text.size();
}

// A result's line: a tab-free record of exactly six fields, ";" and the provider ID. Such a
// record has five ";" and a last field that is not empty, or six with the last at its end,
// so the line has at least six ";", and the text between the fifth and the sixth is not
// empty unless a seventh follows the sixth at once.
bool IsResultLine(std::string_view line) {
  std::size_t at = 0;
  std::size_t fifth = 0;
  for (int n = 1; n <= 6; ++n, ++at) {
    at = line.find(';', at);
    if (at == std::string_view::npos) return false;
    if (n == 5) fifth = at;
  }
  // `at` is now just behind the sixth ";".
  return at - fifth > 2 || (at < line.size() && line[at] == ';');
}

std::string_view ProviderIdOf(std::string_view line) { return line.substr(line.rfind(';') + 1); }

// How many leading bytes two texts have in common.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  constexpr std::size_t kBlock = 4096;
  const std::size_t size = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at + kBlock <= size && std::memcmp(a.data() + at, b.data() + at, kBlock) == 0) at += kBlock;
  while (at < size && a[at] == b[at]) ++at;
  return at;
}

// The lines of a text with how many times each stands, found by hash: open addressing in a
// table of at least one and a half times as many slots as the text has lines.
class LineCounts {
 public:
  LineCounts(std::string_view text, std::size_t lines)
      : text_(text), mask_(std::bit_ceil(std::max<std::size_t>(lines + lines / 2, 16)) - 1),
        slots_(new Slot[mask_ + 1]()) {}

  void Add(std::string_view line) {
    Slot& slot = Find(line);
    if (slot.sizePlusOne == 0) {
      slot.at = static_cast<std::uint32_t>(line.data() - text_.data());
      slot.sizePlusOne = static_cast<std::uint32_t>(line.size() + 1);
    }
    ++slot.count;
  }

  /// Takes one of the line's occurrences away; false when none is left.
  bool Take(std::string_view line) {
    Slot& slot = Find(line);
    if (slot.count == 0) return false;
    --slot.count;
    return true;
  }

 private:
  struct Slot {
    std::uint32_t at;           // where the line begins in the text
    std::uint32_t sizePlusOne;  // 0: the slot is free
    std::uint32_t hash;
    std::uint32_t count;
  };

  // The line's slot, or the free slot where it belongs.
  Slot& Find(std::string_view line) {
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(line));
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.sizePlusOne == 0) {
        slot.hash = hash;
        return slot;
      }
      if (slot.hash == hash && slot.sizePlusOne == line.size() + 1 &&
          text_.compare(slot.at, line.size(), line) == 0) {
        return slot;
      }
    }
  }

  std::string_view text_;
  std::size_t mask_;
  std::unique_ptr<Slot[]> slots_;
};

// The changes by provider ID as they are counted.
class ProviderTally {
 public:
  explicit ProviderTally(ChangeDetail detail) : detail_(detail) {}

  void Added(std::string_view line) {
    ProviderChanges& p = Of(ProviderIdOf(line));
    ++p.added;
    if (detail_ == ChangeDetail::Lines) p.addedLines.emplace_back(line);
  }

  void Removed(std::string_view line) {
    ProviderChanges& p = Of(ProviderIdOf(line));
    ++p.removed;
    if (detail_ == ChangeDetail::Lines) p.removedLines.emplace_back(line);
  }

  /// Fills in the counts and the providers, in numeric order.
  void Into(Changes& changes) {
    for (const ProviderChanges& p : providers_) {
      changes.added += p.added;
      changes.removed += p.removed;
    }
    std::sort(providers_.begin(), providers_.end(), [](const ProviderChanges& a, const ProviderChanges& b) {
      return a.providerId.size() != b.providerId.size() ? a.providerId.size() < b.providerId.size()
                                                        : a.providerId < b.providerId;
    });
    changes.providers = std::move(providers_);
  }

 private:
  ProviderChanges& Of(std::string_view id) {
    // The lines of one ID mostly come one after another.
    if (last_ < providers_.size() && providers_[last_].providerId == id) return providers_[last_];
    const auto [it, added] = index_.try_emplace(std::string(id), providers_.size());
    if (added) providers_.emplace_back().providerId = id;
    last_ = it->second;
    return providers_[last_];
  }

  const ChangeDetail detail_;
  std::vector<ProviderChanges> providers_;
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t last_ = 0;
};

// Compares the old file's lines with the new result's, or finds that the old file is not a
// result.
void CompareLines(std::string_view old, std::string_view result, ChangeDetail detail, Changes& changes) {
  // The lines both texts begin with are the same; the rest is compared by the multiset of
  // its lines: those of the old file are counted, and each line of the new result takes
  // one of its occurrences away or is added. What is left of the old file's is removed.
  const std::size_t common = CommonPrefix(old, result);
  const std::size_t from = common == 0 ? 0 : old.rfind('\n', common - 1) + 1;
  const std::string_view oldRest = old.substr(from);
  const std::string_view newRest = result.substr(from);
  changes.old = Changes::Old::NotAResult;
  bool results = true;
  const bool lines = ForEachLine(oldRest, [&](std::string_view line) { results = results && IsResultLine(line); });
  if (!lines || !results) return;
  changes.old = Changes::Old::Compared;
  if (oldRest.empty() && newRest.empty()) return;

  LineCounts counts(oldRest, static_cast<std::size_t>(std::count(oldRest.begin(), oldRest.end(), '\n')));
  ForEachLine(oldRest, [&](std::string_view line) { counts.Add(line); });
  ProviderTally tally(detail);
  ForEachLine(newRest, [&](std::string_view line) {
    if (!counts.Take(line)) tally.Added(line);
  });
  ForEachLine(oldRest, [&](std::string_view line) {
    if (counts.Take(line)) tally.Removed(line);
  });
  tally.Into(changes);
}

}  // namespace

Changes CompareWithOld(const std::string& oldName, std::string_view result, ChangeDetail detail,
                       platform::FileSystem& fs, std::uint64_t mostBytes) {
  Changes changes;
  if (fs.Kind(oldName) != platform::PathKind::File || fs.IsSpecialFile(oldName)) return changes;
  changes.old = Changes::Old::TooLarge;
  const std::uint64_t size = fs.SizeHint(oldName);
  if (size > mostBytes) return changes;
  // The file may have grown since its size was told: reading stops past the limit.
  std::string old;
  old.reserve(static_cast<std::size_t>(size));
  bool tooLarge = false;
  const platform::ErrorCode error = fs.ReadPieces(oldName, [&](std::string_view piece) {
    tooLarge = piece.size() > mostBytes - old.size();
    if (!tooLarge) old.append(piece);
    return !tooLarge;
  });
  if (tooLarge) return changes;
  if (error != 0) {
    changes.old = Changes::Old::Unreadable;
    changes.readError = fs.ErrorText(error);
    return changes;
  }

  CompareLines(old, result, detail, changes);
  return changes;
}

std::string DescribeChanges(const Changes& changes) {
  switch (changes.old) {
    case Changes::Old::None:
      return "";
    case Changes::Old::Compared:
      if (changes.added == 0 && changes.removed == 0) return "Файл не изменился";
      return "По сравнению с прежним файлом: добавлено строк: " + std::to_string(changes.added) +
             ", удалено строк: " + std::to_string(changes.removed);
    case Changes::Old::Unreadable:
      return "Прежний файл не сравнивался: его не удалось прочитать" +
             (changes.readError.empty() ? "" : " (" + changes.readError + ")");
    case Changes::Old::TooLarge:
      return "Прежний файл не сравнивался: он больше " + std::to_string(kMostCompared >> 20) + " МиБ";
    case Changes::Old::NotAResult:
      return "Прежний файл не сравнивался: это не файл результата";
  }
  return "";
}

}  // namespace conversion
