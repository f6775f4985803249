#include "conversion/changes/holders.h"

#include <algorithm>
#include <map>
#include <utility>

#include "conversion/changes/range_sets.h"
#include "conversion/record/spelling.h"
#include "text/cp1251.h"

namespace conversion {
namespace {

// An operator of the registry, and how its records that hold removed numbers spell it.
struct Operator {
  std::string inn;
  std::vector<std::pair<std::string, std::size_t>> spellings;  // Windows-1251 with its records, in file order
};

// Numbers of one provider ID's that a record holds.
struct Held {
  NumberRange range;
  std::size_t op;  // index of the operator
};

// Gathers, for each provider ID whose numbers wait for a holder, the parts of them that
// each record holds.
class HolderSink final : public RecordSink {
 public:
  explicit HolderSink(const std::vector<std::vector<NumberRange>>& waiting)
      : waiting_(waiting), held_(waiting_.size()) {}

  // The range is read from the record's bytes as they are: a record of the current shape
  // is converted only when its operator is named.
  void Record(const RecordLine& record) override {
    const std::optional<NumberRange> range = RangeOfRecord(record.TabFreeBytes());
    if (!range) return;
    std::size_t op = kNone;
    for (std::size_t id = 0; id < waiting_.size(); ++id) {
      const std::vector<NumberRange>& ranges = waiting_[id];
      auto it = std::lower_bound(ranges.begin(), ranges.end(), range->first,
                                 [](const NumberRange& r, std::uint64_t first) { return r.last < first; });
      for (; it != ranges.end() && it->first <= range->last; ++it) {
        if (op == kNone) op = OperatorOf(record);
        held_[id].push_back({{std::max(it->first, range->first), std::min(it->last, range->last)}, op});
      }
    }
  }

  std::vector<std::vector<Held>>& held() { return held_; }
  const std::vector<Operator>& operators() const { return operators_; }

 private:
  static constexpr std::size_t kNone = ~std::size_t{0};

  std::size_t OperatorOf(const RecordLine& record) {
    const std::string name(record.OperatorName());
    const std::string key =
        record.Inn().empty() ? "name " + text::UpperCp1251(name) : "inn " + std::string(record.Inn());
    const auto [it, added] = index_.try_emplace(key, operators_.size());
    if (added) operators_.push_back({std::string(record.Inn()), {}});
    auto& spellings = operators_[it->second].spellings;
    auto spelling = std::find_if(spellings.begin(), spellings.end(), [&](const auto& s) { return s.first == name; });
    if (spelling == spellings.end()) spelling = spellings.insert(spellings.end(), {name, 0});
    ++spelling->second;
    return it->second;
  }

  const std::vector<std::vector<NumberRange>>& waiting_;  // per provider ID, sorted and disjoint
  std::vector<std::vector<Held>> held_;
  std::vector<Operator> operators_;
  std::map<std::string, std::size_t> index_;
};

}  // namespace

void PlaceInRegistry(Changes& changes, const std::string& sourceName, SourceFormat format, platform::FileSystem& fs) {
  std::vector<std::vector<NumberRange>> waiting;
  bool any = false;
  for (ProviderChanges& p : changes.providers) {
    std::vector<NumberRange>& ranges = waiting.emplace_back();
    std::erase_if(p.removedRanges, [&](const RemovedRange& r) {
      if (p.holders[r.holder].kind != Holder::Kind::NotPlaced) return false;
      ranges.push_back(r.range);
      return true;
    });
    for (Holder& h : p.holders) {
      if (h.kind == Holder::Kind::NotPlaced) h.numbers = 0;
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const NumberRange& a, const NumberRange& b) { return a.first < b.first; });
    any = any || !ranges.empty();
  }
  if (!any) return;
  std::optional<HolderSink> made;
  ReadRegistry(sourceName, format, [&]() -> RecordSink& { return made.emplace(waiting); }, fs);
  HolderSink& sink = *made;
  for (std::size_t id = 0; id < changes.providers.size(); ++id) {
    ProviderChanges& p = changes.providers[id];
    std::vector<Held>& held = sink.held()[id];
    // Where records overlap, the numbers go to the record that comes first in the file.
    std::stable_sort(held.begin(), held.end(),
                     [](const Held& a, const Held& b) { return a.range.first < b.range.first; });
    std::vector<std::vector<NumberRange>> byOperator(sink.operators().size());
    std::uint64_t next = 0;  // numbers below it are placed
    for (const Held& h : held) {
      const std::uint64_t first = std::max(h.range.first, next);
      if (first > h.range.last) continue;
      byOperator[h.op].push_back({first, h.range.last});
      next = h.range.last + 1;
    }
    std::vector<NumberRange> placed;
    for (std::size_t op = 0; op < byOperator.size(); ++op) {
      if (byOperator[op].empty()) continue;
      Holder holder;
      holder.kind = Holder::Kind::Unbound;
      holder.name = Commonest(sink.operators()[op].spellings, [](const auto& s) { return s.second; })->first;
      holder.inn = sink.operators()[op].inn;
      AddHeld(p, holder, byOperator[op]);
      placed.insert(placed.end(), byOperator[op].begin(), byOperator[op].end());
    }
    Holder nowhere;
    nowhere.kind = Holder::Kind::NotInRegistry;
    AddHeld(p, nowhere, Subtracted(waiting[id], Merged(std::move(placed))));
    SortHolders(p);
  }
}

}  // namespace conversion
