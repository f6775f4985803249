#include "conversion/changes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "simd/byte_search.h"

namespace conversion {
namespace {

// A result's line: a tab-free record of exactly six fields, ";" and the provider ID. Such a
// record has five ";" and a last field that is not empty, or six with the last at its end,
// so the line has at least six ";", and the text between the fifth and the sixth is not
// empty unless a seventh follows the sixth at once.
bool IsResultLine(std::string_view line) {
  int n = 0;
  std::size_t fifth = 0;
  std::size_t sixth = 0;
  simd::ForEachOf<';'>(line, 0, [&](std::size_t at) {
    if (++n == 5) fifth = at;
    sixth = at;
    return n < 6;
  });
  return n == 6 && (sixth - fifth > 1 || (sixth + 1 < line.size() && line[sixth + 1] == ';'));
}

std::string_view ProviderIdOf(std::string_view line) { return line.substr(line.rfind(';') + 1); }

__extension__ typedef unsigned __int128 Product;

// The high and low halves of a full product, folded together (wyhash's mixing).
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
  const Product product = static_cast<Product>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Up to eight bytes of `s` from `at` as a number.
std::uint64_t Load(std::string_view s, std::size_t at) {
  std::uint64_t word = 0;
  std::memcpy(&word, s.data() + at, std::min<std::size_t>(8, s.size() - at));
  return word;
}

// A hash of a line, sixteen bytes to a multiplication: a line is hashed once on each side,
// and this costs a third of the library's hash.
std::uint64_t HashOf(std::string_view line) {
  constexpr std::uint64_t kSeed = 0xa0761d6478bd642f;
  constexpr std::uint64_t kOdd = 0xe7037ed1a0b428db;
  std::uint64_t hash = kSeed ^ line.size();
  std::size_t at = 0;
  for (; at + 16 <= line.size(); at += 16) hash = Mix(Load(line, at) ^ kOdd, Load(line, at + 8) ^ hash);
  const std::uint64_t low = at < line.size() ? Load(line, at) : 0;
  const std::uint64_t high = at + 8 < line.size() ? Load(line, at + 8) : 0;
  return Mix(Mix(low ^ kOdd, high ^ hash), kSeed ^ line.size());
}

// How many leading bytes two texts have in common.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  constexpr std::size_t kBlock = 4096;
  const std::size_t size = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at + kBlock <= size && std::memcmp(a.data() + at, b.data() + at, kBlock) == 0) at += kBlock;
  while (at < size && a[at] == b[at]) ++at;
  return at;
}

// Where each line of a result text, which is sound (every line ends with CR LF), ends: the
// offset of its CR.
std::vector<std::uint32_t> LineEnds(std::string_view text) {
  std::vector<std::uint32_t> ends;
  simd::ForEachOf<'\n'>(text, 0, [&](std::size_t at) {
    ends.push_back(static_cast<std::uint32_t>(at - 1));
    return true;
  });
  return ends;
}

// Splits a text that arrives in pieces into lines that each end with CR LF, handed over
// without it, and finds where it has other lines: a NUL, a CR or LF alone, or a last line
// without CR LF.
class CrLfLineReader {
 public:
  /// Hands over each line whose CR LF the piece completes, until onLine(line) returns
  /// false; a line stays valid until the next Feed. Returns false, having stopped, where the
  /// text has another line or onLine returned false.
  template <class OnLine>
  bool Feed(std::string_view piece, OnLine&& onLine) {
    if (!sound_ || piece.empty()) return sound_;
    std::size_t start = 0;
    if (afterCr_) {  // the last piece ended in a CR
      afterCr_ = false;
      if (piece[0] != '\n' || !HandOver({}, onLine)) return sound_ = false;
      start = 1;
    }
    std::size_t lf = std::string_view::npos;  // the LF of the last CR
    simd::ForEachOf<'\r', '\n', '\0'>(piece, start, [&](std::size_t at) {
      if (at == lf) {
        start = at + 1;
        return true;
      }
      if (piece[at] != '\r') return sound_ = false;
      if (at + 1 == piece.size()) {  // its LF comes with the next piece
        carry_.append(piece.substr(start, at - start));
        afterCr_ = true;
        start = piece.size();
        return false;
      }
      if (piece[at + 1] != '\n' || !HandOver(piece.substr(start, at - start), onLine)) return sound_ = false;
      lf = at + 1;
      return true;
    });
    if (sound_) carry_.append(piece.substr(start));
    return sound_;
  }

  /// True when the text ended behind a whole line, or had none.
  bool Finish() const { return sound_ && carry_.empty() && !afterCr_; }

 private:
  // Hands over the line that ends with `tail`, after the bytes carried from earlier pieces.
  template <class OnLine>
  bool HandOver(std::string_view tail, OnLine& onLine) {
    std::string_view line = tail;
    if (!carry_.empty()) {
      last_ = std::move(carry_);
      carry_.clear();
      last_.append(tail);
      line = last_;
    }
    return onLine(line);
  }

  std::string carry_;  // the open line's bytes from earlier pieces
  std::string last_;   // the line that ran over pieces, as handed over
  bool afterCr_ = false;
  bool sound_ = true;
};

// The distinct lines of a text, each with how many times it stands, found by hash. Every
// look-up lands at a random place in the table of slots, so the table is small (eight bytes
// a slot, a third of them at least free) and a slot can be fetched from memory ahead of its
// look-up (Prefetch) while others are looked up.
class LineCounts {
 public:
  LineCounts(std::string_view text, std::size_t lines)
      : text_(text), slots_(std::bit_ceil(std::max<std::size_t>(lines + lines / 2, 16))) {
    distinct_.reserve(lines);
  }

  void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

  /// Counts one more occurrence of a line of the text; returns the line's number among the
  /// distinct lines.
  std::uint32_t Add(std::string_view line, std::uint64_t hash) {
    Slot& slot = Find(line, hash);
    if (slot.distinctPlusOne == 0) {
      slot = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(distinct_.size() + 1)};
      distinct_.push_back(
          {static_cast<std::uint32_t>(line.data() - text_.data()), static_cast<std::uint32_t>(line.size()), 0});
    }
    ++distinct_[slot.distinctPlusOne - 1].count;
    return slot.distinctPlusOne - 1;
  }

  /// Takes one occurrence of an equal line away; false when none is left.
  bool Take(std::string_view line, std::uint64_t hash) {
    const std::uint32_t distinctPlusOne = Find(line, hash).distinctPlusOne;
    return distinctPlusOne != 0 && TakeDistinct(distinctPlusOne - 1);
  }

  /// Takes one occurrence of the distinct line of that number away; false when none is left.
  bool TakeDistinct(std::uint32_t distinct) {
    std::uint32_t& count = distinct_[distinct].count;
    if (count == 0) return false;
    --count;
    return true;
  }

 private:
  struct Slot {
    std::uint32_t tag;              // the high half of the line's hash
    std::uint32_t distinctPlusOne;  // 0: the slot is free
  };
  struct Distinct {
    std::uint32_t at;  // offsets fit: the text is at most kMostCompared bytes
    std::uint32_t size;
    std::uint32_t count;
  };

  // The slot of an equal line, or the free slot where the line belongs.
  Slot& Find(std::string_view line, std::uint64_t hash) {
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.distinctPlusOne == 0) return slot;
      if (slot.tag != tag) continue;
      const Distinct& d = distinct_[slot.distinctPlusOne - 1];
      if (d.size == line.size() && text_.compare(d.at, d.size, line) == 0) return slot;
    }
  }

  std::string_view text_;
  std::vector<Slot> slots_;
  std::vector<Distinct> distinct_;
};

// Hands lines to `each(line, hash)` some lines after it asked memory for their slots, so
// that those trips to memory overlap.
template <class Each>
class FetchedAhead {
 public:
  FetchedAhead(const LineCounts& counts, Each each) : counts_(counts), each_(std::move(each)) {}

  void Push(std::string_view line) {
    const std::uint64_t hash = HashOf(line);
    counts_.Prefetch(hash);
    auto& next = waiting_[pushed_++ % kAhead];
    if (pushed_ > kAhead) each_(next.first, next.second);
    next = {line, hash};
  }

  /// Hands over the lines still waiting.
  void Drain() {
    for (std::size_t i = pushed_ > kAhead ? pushed_ - kAhead : 0; i < pushed_; ++i) {
      each_(waiting_[i % kAhead].first, waiting_[i % kAhead].second);
    }
    pushed_ = 0;
  }

 private:
  static constexpr std::size_t kAhead = 16;  // enough to cover a trip to memory
  const LineCounts& counts_;
  Each each_;
  std::array<std::pair<std::string_view, std::uint64_t>, kAhead> waiting_;
  std::size_t pushed_ = 0;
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
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  ProviderChanges& Of(std::string_view id) {
    // The lines of one ID mostly come one after another.
    if (last_ < providers_.size() && providers_[last_].providerId == id) return providers_[last_];
    const auto it = index_.find(id);
    if (it != index_.end()) {
      last_ = it->second;
    } else {
      last_ = providers_.size();
      index_.emplace(id, last_);
      providers_.emplace_back().providerId = id;
    }
    return providers_[last_];
  }

  const ChangeDetail detail_;
  std::vector<ProviderChanges> providers_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
  std::size_t last_ = 0;
};

// Compares the old file, as it is read piece by piece, with the new result. The bytes both
// begin with are passed over as they are; from the line where they part on, the new
// result's lines are counted, each line of the old file takes one occurrence of an equal
// line away or is removed, and what is left of the new result's is added. So the old file
// is never held in memory, only the count of the new result's lines.
class Comparison {
 public:
  Comparison(std::string_view result, ChangeDetail detail) : result_(result), tally_(detail) {}

  /// False once the old file is found not to be a result: it need not be read further.
  bool Feed(std::string_view piece) {
    if (!counts_) {
      const std::size_t same = CommonPrefix(piece, result_.substr(same_));
      same_ += same;
      if (same == piece.size()) return true;
      Part();
      piece.remove_prefix(same);
    }
    // A line equal to one of the new result's is a result's line; any other must be one.
    bool results = true;
    FetchedAhead take(*counts_, [&](std::string_view line, std::uint64_t hash) {
      if (counts_->Take(line, hash)) return;
      results = results && IsResultLine(line);
      tally_.Removed(line);
    });
    const bool sound = reader_.Feed(piece, [&](std::string_view line) {
      take.Push(line);
      return results;
    });
    take.Drain();
    return sound && results;
  }

  /// The comparison once the old file has been read whole.
  void Finish(Changes& changes) {
    changes.old = Changes::Old::NotAResult;
    if (!counts_ && same_ == result_.size()) {
      changes.old = Changes::Old::Compared;
      return;
    }
    if (!counts_) Part();
    if (!reader_.Finish()) return;
    changes.old = Changes::Old::Compared;
    for (std::size_t i = 0; i < ends_.size(); ++i) {
      if (counts_->TakeDistinct(distinct_[i])) tally_.Added(NewLine(i));
    }
    tally_.Into(changes);
  }

 private:
  // The old file parts from the new result after its first same_ bytes: counts the new
  // result's lines from the start of the line where it does, and reads the old file's from
  // there on, beginning with the bytes of that line it has in common with the new result
  // (which hold no line feed, so no line is handed over).
  void Part() {
    from_ = same_ == 0 ? 0 : result_.rfind('\n', same_ - 1) + 1;
    reader_.Feed(result_.substr(from_, same_ - from_), [](std::string_view) { return true; });
    const std::string_view rest = result_.substr(from_);
    ends_ = LineEnds(rest);
    counts_.emplace(rest, ends_.size());
    distinct_.reserve(ends_.size());
    FetchedAhead add(*counts_,
                     [&](std::string_view line, std::uint64_t hash) { distinct_.push_back(counts_->Add(line, hash)); });
    for (std::size_t i = 0; i < ends_.size(); ++i) add.Push(NewLine(i));
    add.Drain();
  }

  // Line i of the new result from from_ on.
  std::string_view NewLine(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1] + 2;
    return result_.substr(from_ + start, ends_[i] - start);
  }

  const std::string_view result_;
  std::size_t same_ = 0;                 // bytes of the old file equal to the new result's first ones
  std::size_t from_ = 0;                 // where the line begins at which they part
  std::vector<std::uint32_t> ends_;      // of the new result's lines from from_, once they part
  std::optional<LineCounts> counts_;     // of those lines
  std::vector<std::uint32_t> distinct_;  // the number of each of those lines among the distinct ones
  CrLfLineReader reader_;
  ProviderTally tally_;
};

}  // namespace

Changes CompareWithOld(const std::string& oldName, std::string_view result, ChangeDetail detail,
                       platform::FileSystem& fs, std::uint64_t mostBytes) {
  Changes changes;
  if (fs.Kind(oldName) != platform::PathKind::File || fs.IsSpecialFile(oldName)) return changes;
  changes.old = Changes::Old::TooLarge;
  const std::uint64_t size = fs.SizeHint(oldName);
  if (size > mostBytes || result.size() > mostBytes) return changes;
  Comparison comparison(result, detail);
  // The file may have grown since its size was told: reading stops past the limit. A file
  // of no bytes is not opened: it has no lines, and a device on Windows (CON, say) has no
  // size and would be read from the console.
  std::uint64_t read = 0;
  bool sound = true;
  const platform::ErrorCode error = size == 0 ? 0 : fs.ReadPieces(oldName, [&](std::string_view piece) {
    read += piece.size();
    sound = read <= mostBytes && comparison.Feed(piece);
    return sound;
  });
  if (read > mostBytes) return changes;
  if (error != 0) {
    changes.old = Changes::Old::Unreadable;
    changes.readError = fs.ErrorText(error);
    return changes;
  }
  changes.old = Changes::Old::NotAResult;
  if (sound) comparison.Finish(changes);
  return changes;
}

std::string DescribeChanges(const Changes& changes) {
  switch (changes.old) {
    case Changes::Old::None: return "";
    case Changes::Old::Compared:
      if (changes.added == 0 && changes.removed == 0) return "Файл не изменился";
      return "По сравнению с прежним файлом: добавлено строк: " + std::to_string(changes.added) +
             ", удалено строк: " + std::to_string(changes.removed);
    case Changes::Old::Unreadable:
      return "Прежний файл не сравнивался: его не удалось прочитать" +
             (changes.readError.empty() ? "" : " (" + changes.readError + ")");
    case Changes::Old::TooLarge:
      return "Прежний файл не сравнивался: он больше " + std::to_string(kMostCompared >> 20) + " МиБ";
    case Changes::Old::NotAResult: return "Прежний файл не сравнивался: это не файл результата";
  }
  return "";
}

}  // namespace conversion
