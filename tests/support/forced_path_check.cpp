// Skips every test of the program when DEFCODES_SCAN forces a path the processor lacks: the
// code would run on another path, and a pass would say nothing of the one named.

#include <gtest/gtest.h>

#include <string>

#include "simd/path.h"

namespace {

class ForcedPathCheck : public testing::Environment {
 public:
  void SetUp() override {
    const std::optional<simd::Path> forced = simd::ForcedPath();
    if (forced && *forced > simd::WidestPath()) {
      GTEST_SKIP() << "DEFCODES_SCAN=" << simd::PathName(*forced)
                   << " names a path this processor lacks (its widest is " << simd::PathName(simd::WidestPath()) << ")";
    }
  }
};

testing::Environment* const kForcedPathCheck = testing::AddGlobalTestEnvironment(new ForcedPathCheck);

}  // namespace
