// The window tests' process starts as DefCodes.exe does: common controls, then COM.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/application.h"

namespace {

class WindowEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    app::TheApplication().Initialize();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

}  // namespace
