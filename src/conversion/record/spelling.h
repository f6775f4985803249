#pragma once
// Which of an operator's spellings shows its name, and the order of names by their records:
// the one rule of the findings, the operator list and the holders of removed numbers.

#include <algorithm>
#include <iterator>

namespace conversion {

/// Puts the items, given in the order the file first has them, most records first (`records`
/// gives an item's count); of equal counts the one the file has first stays first.
template <class Items, class Records>
void SortByRecords(Items& items, Records records) {
  std::stable_sort(std::begin(items), std::end(items),
                   [&](const auto& a, const auto& b) { return records(a) > records(b); });
}

/// The item SortByRecords puts first, of items in the order the file first has them: the
/// spelling most records have; of equal counts the one the file has first. `items` is not
/// empty.
template <class Items, class Records>
auto Commonest(const Items& items, Records records) {
  return std::max_element(std::begin(items), std::end(items),
                          [&](const auto& a, const auto& b) { return records(a) < records(b); });
}

}  // namespace conversion
