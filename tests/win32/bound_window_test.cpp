// The binding of objects to windows: an object that goes before its window leaves it unbound,
// so that nothing reaches the object any more.

#include "app/bound_window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "app/control_kinds.h"
#include "app/form.h"

namespace {

class SmallForm final : public app::Form {
 public:
  SmallForm() { Create({.caption = "bound", .clientWidth = 200, .clientHeight = 100}); }
};

TEST(BoundWindow, an_object_gone_before_its_window_leaves_it_unbound) {
  SmallForm form;
  EXPECT_EQ(app::BoundWindow::Of(form.hwnd()), &form);
  int clicks = 0;
  std::optional<app::Button> button(std::in_place);
  button->Create(form, {.caption = "OK", .bounds = {8, 8, 80, 24}});
  button->onClick = [&] { ++clicks; };
  const HWND window = button->hwnd();
  ::SendMessageW(window, BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(app::BoundWindow::Of(window), &*button);

  button.reset();
  ASSERT_TRUE(::IsWindow(window));
  EXPECT_EQ(app::BoundWindow::Of(window), nullptr);
  ::SendMessageW(window, BM_CLICK, 0, 0);  // its notification reaches no object
  ::SetWindowPos(form.hwnd(), nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);  // nor a rescale
  EXPECT_EQ(clicks, 1);

  form.Destroy();
  EXPECT_EQ(form.hwnd(), nullptr);
  EXPECT_FALSE(::IsWindow(window));  // gone with its parent
}

}  // namespace
