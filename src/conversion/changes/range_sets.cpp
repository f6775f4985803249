/*
 * Merging compacts a list of ranges within its own storage; subtraction needs both inputs already
 * in that merged form.
 */
#include "conversion/changes/range_sets.h"

#include <algorithm>

namespace conversion {

std::size_t MergeInPlace(std::span<NumberRange> ranges) {
  const auto byFirst = [](const NumberRange& a, const NumberRange& b) { return a.first < b.first; };
  // A registry lists its ranges in order: most lists need no sort.
  if (!std::is_sorted(ranges.begin(), ranges.end(), byFirst)) std::sort(ranges.begin(), ranges.end(), byFirst);
  std::size_t kept = 0;
  for (const NumberRange& range : ranges) {
    // With + 1, neighbours join too: 10-19 and 20-29 become 10-29.
    if (kept != 0 && range.first <= ranges[kept - 1].last + 1) {
      // A range may lie inside the kept one: 10-50, then 20-30, stays 10-50.
      ranges[kept - 1].last = std::max(ranges[kept - 1].last, range.last);
    } else {
      // Writing never overtakes reading, so no unread range is lost.
      ranges[kept++] = range;
    }
  }
  return kept;
}

std::vector<NumberRange> Subtracted(std::span<const NumberRange> a, std::span<const NumberRange> b) {
  std::vector<NumberRange> out;
  ForEachMissing(a, b, [&](NumberRange range) { out.push_back(range); });
  return out;
}

std::uint64_t NumbersIn(std::span<const NumberRange> ranges) {
  std::uint64_t n = 0;
  // Overlapping ranges would count their shared numbers twice.
  for (const NumberRange& range : ranges) n += range.Count();
  return n;
}

}  // namespace conversion
