/*
 * Counts a registry's records by taxpayer number and operator name, for showing which names could
 * be bound. ReadRegistry feeds the records to a counter that merges names differing only in letter
 * case but remembers each spelling; the sorted result can then be grouped by number with
 * GroupByInn.
 */
#include "conversion/bindings/operator_list.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "conversion/record/spelling.h"
#include "text/cp1251.h"
#include "text/string_map.h"

namespace conversion {
namespace {

// Counts the records of each spelling, entries in the order their names first appear.
class NameCounter final : public RecordSink {
 public:
  void Record(const RecordLine& record) override {
    const std::string_view operatorName = record.OperatorName();
    // Keyed by the number and the name: the number holds digits only, so ";" parts them.
    key_.assign(record.Inn()).append(";").append(operatorName);
    // A spelling seen before is found without upper-casing. "АЛЬФА" after "Альфа" misses here
    // once, finds the same entry by its upper-cased key and becomes that entry's spelling 1.
    auto spelling = spellings_.find(key_);
    if (spelling == spellings_.end()) {
      const std::string upper = std::string(record.Inn()) + ";" + text::UpperCp1251(operatorName);
      const auto [entry, added] = entries_.try_emplace(upper, list_.size());
      if (added) {
        list_.emplace_back();
        list_.back().inn = record.Inn();
      }
      std::vector<Spelling>& spellings = list_[entry->second].spellings;
      spelling = spellings_.try_emplace(key_, Place{entry->second, spellings.size()}).first;
      spellings.push_back({std::string(operatorName), 0});
    }
    OperatorEntry& entry = list_[spelling->second.entry];
    ++entry.records;
    ++entry.spellings[spelling->second.spelling].records;
  }

  // Sorting makes the stored places wrong and the list is moved out, so no record may follow.
  std::vector<OperatorEntry> Take() {
    const auto records = [](const auto& item) { return item.records; };
    for (OperatorEntry& entry : list_) SortByRecords(entry.spellings, records);
    SortByRecords(list_, records);
    return std::move(list_);
  }

 private:
  struct Place {
    std::size_t entry, spelling;
  };
  text::StringMap<Place> spellings_;      // each number and spelling as it is
  text::StringMap<std::size_t> entries_;  // each number and upper-cased name
  std::string key_;
  std::vector<OperatorEntry> list_;
};

}  // namespace

OperatorList ListOperators(const std::string& sourceName, SourceFormat format, platform::FileSystem& fs) {
  std::optional<NameCounter> counter;
  OperatorList list;
  // Each call of the factory starts a fresh counter, dropping earlier counts.
  list.read = ReadRegistry(sourceName, format, [&]() -> RecordSink& { return counter.emplace(); }, fs);
  list.entries = counter->Take();
  return list;
}

std::vector<InnGroup> GroupByInn(const OperatorList& list) {
  std::vector<InnGroup> groups;
  std::unordered_map<std::string, std::size_t> index;
  for (const OperatorEntry& entry : list.entries) {
    const auto [it, added] = index.try_emplace(entry.inn, groups.size());
    if (added) {
      groups.emplace_back();
      groups.back().inn = entry.inn;
    }
    groups[it->second].records += entry.records;
    // Points into list.entries: the list must outlive the groups and stay unchanged.
    groups[it->second].entries.push_back(&entry);
  }
  // Sums can overturn the entries' order: entries of 5 for one number and 4 and 3 for another put
  // the second, with 7, first.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const InnGroup& a, const InnGroup& b) { return a.records > b.records; });
  return groups;
}

}  // namespace conversion
