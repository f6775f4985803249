#pragma once
// The fuzz targets' one check: a broken property stops the run with a message, so libFuzzer
// keeps the input as a crash and a replay test fails.

#include <cstdio>
#include <cstdlib>

inline void Check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", property);
  std::abort();
}
