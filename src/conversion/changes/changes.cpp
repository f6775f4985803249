#include "conversion/changes/changes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "conversion/changes/range_sets.h"
#include "conversion/result/result_reader.h"
#include "text/string_map.h"

namespace conversion {
namespace {

// How many leading bytes two texts have in common.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  constexpr std::size_t kBlock = 4096;
  const std::size_t size = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at + kBlock <= size && std::memcmp(a.data() + at, b.data() + at, kBlock) == 0) at += kBlock;
  while (at < size && a[at] == b[at]) ++at;
  return at;
}

// Provider IDs in numeric order: shorter IDs first, then byte by byte.
bool NumericallyBefore(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The ranges of each provider ID of both results, as the lines come. A result has a few
// provider IDs, its lines mostly in runs of one: an ID is looked for first where the line
// before found its own.
class RangesById {
 public:
  using Ranges = std::vector<NumberRange>;
  struct Id {
    std::string providerId;
    Ranges old;
    Ranges now;
  };

  Id& Of(std::string_view providerId) {
    if (last_ < ids_.size() && ids_[last_].providerId == providerId) return ids_[last_];
    const auto it = index_.find(providerId);
    if (it != index_.end()) return ids_[last_ = it->second];
    last_ = ids_.size();
    index_.emplace(std::string(providerId), last_);
    return ids_.emplace_back(Id{std::string(providerId), {}, {}});
  }

  std::vector<Id>& ids() { return ids_; }

 private:
  std::vector<Id> ids_;
  text::StringMap<std::size_t> index_;
  std::size_t last_ = 0;  // the index of the ID found last
};

// Hands the removed numbers of one provider ID, range by range in order, to the other IDs
// whose new ranges hold them, of two such IDs the first in order; what none holds goes to
// no one. Each other ID's ranges are walked once, from where the range before left off.
class BoundHolders {
 public:
  BoundHolders(const std::vector<RangesById::Id>& ids, const RangesById::Id& lost) {
    for (const RangesById::Id& id : ids) {
      if (&id != &lost && !id.now.empty()) others_.push_back({&id, 0});
    }
  }

  /// Calls held(other, part) for each part of `range`, `other` the ID that holds it or
  /// nullptr. Ranges come in order.
  template <class Held>
  void Place(NumberRange range, Held&& held) {
    PlaceFrom(range, 0, held);
  }

 private:
  struct Other {
    const RangesById::Id* id;
    std::size_t at;  // the first of its ranges that may hold the next part
  };
  // Places the range with the other IDs from the one of index `from` on; the parts none of
  // them holds go to the next ones.
  template <class Held>
  void PlaceFrom(NumberRange range, std::size_t from, Held& held) {
    for (std::size_t o = from; o < others_.size(); ++o) {
      const RangesById::Ranges& ranges = others_[o].id->now;
      std::size_t& at = others_[o].at;
      while (at < ranges.size() && ranges[at].last < range.first) ++at;
      if (at == ranges.size() || ranges[at].first > range.last) continue;
      std::uint64_t first = range.first;
      for (std::size_t k = at; k < ranges.size() && ranges[k].first <= range.last; ++k) {
        if (ranges[k].first > first) PlaceFrom({first, ranges[k].first - 1}, o + 1, held);
        const std::uint64_t last = std::min(range.last, ranges[k].last);
        held(others_[o].id, NumberRange{std::max(first, ranges[k].first), last});
        first = last + 1;
        if (first > range.last) return;
      }
      return PlaceFrom({first, range.last}, o + 1, held);
    }
    held(nullptr, range);
  }

  std::vector<Other> others_;
};

// Compares the old file, as it is read piece by piece, with the new result. The bytes both
// begin with are passed over as they are; from the line where they part on, the old file's
// lines are read as ranges, and so are the new result's, its lines before that standing in
// for the old file's too.
class Comparison {
 public:
  Comparison(std::string_view result, ChangeDetail detail) : result_(result), detail_(detail) {}

  /// False once the old file is found not to be a result: it need not be read further.
  bool Feed(std::string_view piece) {
    if (!parted_) {
      const std::size_t same = CommonPrefix(piece, result_.substr(same_));
      same_ += same;
      if (same == piece.size()) return true;
      Part();
      piece.remove_prefix(same);
    }
    return reader_.Feed(piece, [&](const ResultLine& line) {
      if (!line.range) return false;
      ranges_.Of(line.providerId).old.push_back(*line.range);
      return true;
    });
  }

  /// The comparison once the old file has been read whole.
  void Finish(Changes& changes) {
    changes.old = Changes::Old::NotAResult;
    if (!parted_ && same_ == result_.size()) {
      changes.old = Changes::Old::Compared;
      changes.identical = true;
      return;
    }
    if (!parted_) Part();
    if (!reader_.Finish() || !ReadNewResult()) return;
    changes.old = Changes::Old::Compared;
    Count(changes);
  }

 private:
  // The old file parts from the new result after its first same_ bytes: reads the old
  // file's lines from the start of the line where it does, beginning with the bytes of that
  // line it has in common with the new result (which hold no line feed, so no line is
  // handed over).
  void Part() {
    parted_ = true;
    from_ = same_ == 0 ? 0 : result_.rfind('\n', same_ - 1) + 1;
    reader_.Feed(result_.substr(from_, same_ - from_), [](const ResultLine&) { return true; });
  }

  // Reads the new result's ranges, those of its lines before from_ for the old file too;
  // false when one of those is no old result's line (its range not digits).
  bool ReadNewResult() {
    ResultLineReader lines;
    return lines.Feed(result_, [&](const ResultLine& line) {
      const bool before = line.record.data() < result_.data() + from_;
      if (!line.range) return !before;
      RangesById::Id& id = ranges_.Of(line.providerId);
      id.now.push_back(*line.range);
      if (before) id.old.push_back(*line.range);
      return true;
    });
  }

  // Each ID's numbers added and removed, and the other IDs that hold the removed ones.
  void Count(Changes& changes) {
    std::vector<RangesById::Id>& ids = SortedAndMerged();
    for (const RangesById::Id& id : ids) {
      ProviderChanges p = ChangesOf(id, ids);
      if (p.added == 0 && p.removed == 0) continue;
      SortHolders(p);
      changes.added += p.added;
      changes.removed += p.removed;
      changes.providers.push_back(std::move(p));
    }
  }

  // The IDs in numeric order, each one's old and new ranges merged.
  std::vector<RangesById::Id>& SortedAndMerged() {
    std::vector<RangesById::Id>& ids = ranges_.ids();
    std::sort(ids.begin(), ids.end(), [](const RangesById::Id& a, const RangesById::Id& b) {
      return NumericallyBefore(a.providerId, b.providerId);
    });
    for (RangesById::Id& id : ids) {
      id.old.resize(MergeInPlace(id.old));
      id.now.resize(MergeInPlace(id.now));
    }
    return ids;
  }

  // What the new result changes for `id`: the numbers it gains, and those it loses with
  // the other IDs of `ids` that hold them (NotPlaced where none does).
  ProviderChanges ChangesOf(const RangesById::Id& id, const std::vector<RangesById::Id>& ids) const {
    const bool ranges = detail_ == ChangeDetail::Ranges;
    ProviderChanges p;
    p.providerId = id.providerId;
    p.had = NumbersIn(id.old);
    p.added = ForEachMissing(id.now, id.old, [&](NumberRange range) {
      if (ranges) p.addedRanges.push_back(range);
    });
    BoundHolders bound(ids, id);
    std::vector<std::size_t> holderOf(ids.size() + 1, kNone);  // by the index of the ID, the last for none
    p.removed = ForEachMissing(id.old, id.now, [&](NumberRange range) {
      bound.Place(range, [&](const RangesById::Id* other, NumberRange part) {
        std::size_t& holder = holderOf[other ? static_cast<std::size_t>(other - ids.data()) : ids.size()];
        if (holder == kNone) {
          holder = p.holders.size();
          Holder& h = p.holders.emplace_back();
          if (other) h.kind = Holder::Kind::BoundId, h.providerId = other->providerId;
        }
        p.holders[holder].numbers += part.Count();
        // Numbers no ID holds are placed in the registry later, so their ranges are kept.
        if (ranges || !other) p.removedRanges.push_back({part, holder});
      });
    });
    return p;
  }

  static constexpr std::size_t kNone = ~std::size_t{0};

  const std::string_view result_;
  const ChangeDetail detail_;
  bool parted_ = false;
  std::size_t same_ = 0;  // bytes of the old file equal to the new result's first ones
  std::size_t from_ = 0;  // where the line begins at which they part
  ResultLineReader reader_;
  RangesById ranges_;
};

}  // namespace

void AddHeld(ProviderChanges& changes, const Holder& holder, const std::vector<NumberRange>& ranges) {
  if (ranges.empty()) return;
  auto it = std::find_if(changes.holders.begin(), changes.holders.end(), [&](const Holder& h) {
    return h.kind == holder.kind && h.providerId == holder.providerId && h.name == holder.name && h.inn == holder.inn;
  });
  if (it == changes.holders.end()) {
    it = changes.holders.insert(changes.holders.end(), holder);
    it->numbers = 0;
  }
  const auto index = static_cast<std::size_t>(it - changes.holders.begin());
  for (const NumberRange& range : ranges) {
    changes.removedRanges.push_back({range, index});
    it->numbers += range.Count();
  }
}

void SortHolders(ProviderChanges& changes) {
  std::vector<std::size_t> order(changes.holders.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Holder& x = changes.holders[a];
    const Holder& y = changes.holders[b];
    return x.numbers != y.numbers ? x.numbers > y.numbers : x.kind < y.kind;
  });
  std::vector<std::size_t> placeOf(order.size());
  std::vector<Holder> holders;
  for (const std::size_t i : order) {
    if (changes.holders[i].numbers == 0) continue;
    placeOf[i] = holders.size();
    holders.push_back(std::move(changes.holders[i]));
  }
  changes.holders = std::move(holders);
  std::vector<RemovedRange>& removed = changes.removedRanges;
  for (RemovedRange& r : removed) r.holder = placeOf[r.holder];
  std::sort(removed.begin(), removed.end(),
            [](const RemovedRange& a, const RemovedRange& b) { return a.range.first < b.range.first; });
  std::size_t kept = 0;
  for (const RemovedRange& r : removed) {
    if (kept != 0 && removed[kept - 1].holder == r.holder && removed[kept - 1].range.last + 1 == r.range.first) {
      removed[kept - 1].range.last = r.range.last;
    } else {
      removed[kept++] = r;
    }
  }
  removed.resize(kept);
}

bool Changes::NeedsConsent() const {
  return old == Old::NotAResult ||
         std::any_of(providers.begin(), providers.end(), [](const ProviderChanges& p) { return p.LosesMuch(); });
}

Changes CompareWithOld(const std::string& oldName, const platform::FileFacts& old, std::string_view result,
                       ChangeDetail detail, platform::FileSystem& fs, std::uint64_t mostBytes) {
  Changes changes;
  if (old.kind != platform::PathKind::File || old.special) return changes;
  // A file larger than any result compared is no result either: it would be lost whole.
  changes.old = Changes::Old::NotAResult;
  const std::uint64_t size = old.size;
  if (size > mostBytes) return changes;
  if (result.size() > mostBytes) {
    changes.old = Changes::Old::TooLarge;
    return changes;
  }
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
  if (sound) comparison.Finish(changes);
  return changes;
}

}  // namespace conversion
