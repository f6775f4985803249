/*
 * Set arithmetic on inclusive number ranges. Merged brings a list into sorted, disjoint form;
 * Subtracted and Intersected rely on that form to walk two lists forward without going back to the
 * start.
 */
#include "conversion/range_sets.h"

#include <algorithm>

namespace conversion {

std::vector<NumberRange> Merged(std::vector<NumberRange> ranges) {
  const auto byFirst = [](const NumberRange& a, const NumberRange& b) { return a.first < b.first; };
  // A registry lists its ranges in order: most lists need no sort.
  if (!std::is_sorted(ranges.begin(), ranges.end(), byFirst)) std::sort(ranges.begin(), ranges.end(), byFirst);
  std::size_t kept = 0;
  for (const NumberRange& range : ranges) {
    // Neighbours join as well as overlaps: 10-19 and 20-29 become 10-29. The max keeps the longer
    // end when a range lies inside the one before.
    if (kept != 0 && range.first <= ranges[kept - 1].last + 1) {
      ranges[kept - 1].last = std::max(ranges[kept - 1].last, range.last);
    } else {
      ranges[kept++] = range;
    }
  }
  ranges.resize(kept);
  return ranges;
}

std::vector<NumberRange> Subtracted(const std::vector<NumberRange>& a, const std::vector<NumberRange>& b) {
  std::vector<NumberRange> out;
  std::size_t j = 0;
  for (NumberRange range : a) {
    while (j < b.size() && b[j].last < range.first) ++j;
    bool left = true;
    // For 10-50 less 20-29 and 40-60 this puts out 10-19 and 30-39, and nothing is left. j stays
    // put, since b[k] may reach into the next range of a.
    for (std::size_t k = j; k < b.size() && b[k].first <= range.last; ++k) {
      if (b[k].first > range.first) out.push_back({range.first, b[k].first - 1});
      if (b[k].last >= range.last) {
        left = false;
        break;
      }
      range.first = b[k].last + 1;
    }
    if (left) out.push_back(range);
  }
  return out;
}

std::vector<NumberRange> Intersected(const std::vector<NumberRange>& a, const std::vector<NumberRange>& b) {
  std::vector<NumberRange> out;
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    const std::uint64_t first = std::max(a[i].first, b[j].first);
    const std::uint64_t last = std::min(a[i].last, b[j].last);
    if (first <= last) out.push_back({first, last});
    // The range that ends first can meet nothing further, so its list steps on.
    a[i].last < b[j].last ? ++i : ++j;
  }
  return out;
}

std::uint64_t NumbersIn(const std::vector<NumberRange>& ranges) {
  std::uint64_t n = 0;
  for (const NumberRange& range : ranges) n += range.Count();
  return n;
}

}  // namespace conversion
