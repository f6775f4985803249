// The window tests' process starts as DefCodes.exe does.

#include <gtest/gtest.h>

#include "app/application.h"

namespace {

class WindowEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { app::TheApplication().Initialize(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

}  // namespace
