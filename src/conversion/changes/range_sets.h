#pragma once
// Sets of numbers as sorted lists of ranges, worked on by sweeping them side by side: the
// work grows with the ranges, never with the numbers they hold.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "conversion/result/result_line.h"

namespace conversion {

/// Makes the ranges a set: sorts them, joins overlapping and neighbouring ones and moves
/// what is left to the front; returns how many that is.
std::size_t MergeInPlace(std::span<NumberRange> ranges);

/// The numbers of any ranges as a set: sorted, overlapping and neighbouring ranges joined.
template <class Ranges>
Ranges Merged(Ranges ranges) {
  ranges.resize(MergeInPlace(ranges));
  return ranges;
}

/// Calls each(range) for every maximal range of the numbers of the set `a` that are not in
/// the set `b` (both as Merged gives them), in order; returns how many numbers they hold.
template <class Each>
std::uint64_t ForEachMissing(std::span<const NumberRange> a, std::span<const NumberRange> b, Each&& each) {
  std::uint64_t numbers = 0;
  const auto missing = [&](NumberRange range) {
    numbers += range.Count();
    each(range);
  };
  std::size_t j = 0;
  for (NumberRange range : a) {
    while (j < b.size() && b[j].last < range.first) ++j;
    bool left = true;
    for (std::size_t k = j; k < b.size() && b[k].first <= range.last; ++k) {
      if (b[k].first > range.first) missing({range.first, b[k].first - 1});
      if (b[k].last >= range.last) {
        left = false;
        break;
      }
      range.first = b[k].last + 1;
    }
    if (left) missing(range);
  }
  return numbers;
}

/// The numbers of the set `a` that are not in the set `b`.
std::vector<NumberRange> Subtracted(std::span<const NumberRange> a, std::span<const NumberRange> b);

/// How many numbers the disjoint ranges hold.
std::uint64_t NumbersIn(std::span<const NumberRange> ranges);

}  // namespace conversion
