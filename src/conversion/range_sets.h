#pragma once
// Sets of numbers as sorted lists of ranges, worked on by sweeping them side by side: the
// work grows with the ranges, never with the numbers they hold.

#include <cstdint>
#include <vector>

#include "conversion/result_line.h"

namespace conversion {

/// The numbers of any ranges as a set: sorted, overlapping and neighbouring ranges joined.
std::vector<NumberRange> Merged(std::vector<NumberRange> ranges);

/// The numbers of the set `a` that are not in the set `b` (both as Merged gives them).
std::vector<NumberRange> Subtracted(const std::vector<NumberRange>& a, const std::vector<NumberRange>& b);

/// The numbers in both sets.
std::vector<NumberRange> Intersected(const std::vector<NumberRange>& a, const std::vector<NumberRange>& b);

/// How many numbers the disjoint ranges hold.
std::uint64_t NumbersIn(const std::vector<NumberRange>& ranges);

}  // namespace conversion
