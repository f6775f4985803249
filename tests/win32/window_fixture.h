#pragma once
// A main window of its own for each test, its settings below a key of HKEY_CURRENT_USER of
// the test's own, with the application's message boxes caught instead of shown.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MainFormUnit.h"
#include "app/application.h"
#include "support/current_user_test_key.h"

namespace testing_support {

/// An edit's selection: start and end (1 and 0 when the control does not answer).
inline std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
  DWORD start = 1, end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

struct CaughtBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = app::TheApplication().showMessageBox;
    app::TheApplication().showMessageBox = [this](HWND owner, const std::string& text, const std::string& caption,
                                                  UINT type) {
      boxes.push_back({owner, text, caption, type});
      return (type & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
    };
    form = std::make_unique<app::TForm5>(root.path());
  }
  void TearDown() override {
    form.reset();
    app::TheApplication().showMessageBox = saved_;
  }

  /// A control's rectangle in the form's client coordinates.
  RECT ClientRectOf(HWND control) const {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, form->hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  /// Handles every message waiting in the thread's queue.
  static void PumpMessages() {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;  // left by a window destroyed earlier
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }

  CurrentUserTestKey root;
  std::unique_ptr<app::TForm5> form;
  std::vector<CaughtBox> boxes;
  int answer = IDNO;  ///< the button a question box is answered with

 private:
  std::function<int(HWND, const std::string&, const std::string&, UINT)> saved_;
};

}  // namespace testing_support
