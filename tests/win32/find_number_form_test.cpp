// The dialog "Найти номер": how the main window opens it, its design, and its keyboard.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32_text.h"
#include "window_fixture.h"

namespace {

using testing_support::WindowTest;

std::string MenuText(HMENU menu, int position) {
  wchar_t text[64] = {};
  // Returns the number of characters copied, which is 0 for an entry without text such as a
  // separator, so the result is then empty.
  const int n = ::GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
  return platform::Narrow(text, static_cast<std::size_t>(n));
}

class FindNumberFormTest : public WindowTest {
 protected:
  // A key pressed in a control, as the message loop hands it to the control's form.
  bool Press(HWND control, WORD key, bool ctrl = false) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit, 0x80, marks a key as down. The table belongs to this thread, so no real key is
    // pressed.
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    ::SetKeyboardState(keys);
    // Handed straight to the form instead of being posted, so the caller learns whether the form
    // took the key.
    MSG msg{control, WM_KEYDOWN, key, 1, 0, {}};
    const bool taken = app::Form::Holding(control)->TranslateKeys(msg);
    // Ctrl is let go again, or later keys in the same test would count as Ctrl combinations.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    PumpMessages();
    return taken;
  }

  app::FindNumberForm& Dialog() {
    app::FindNumberForm* dialog = form->findNumberForm();
    // Throwing makes the test fail with a message instead of using a null pointer.
    if (dialog == nullptr) throw std::runtime_error("the dialog is not open");
    return *dialog;
  }
};

TEST_F(FindNumberFormTest, f3_ctrl_f_and_the_system_menu_item_open_it) {
  HMENU menu = ::GetSystemMenu(form->hwnd(), FALSE);
  const int count = ::GetMenuItemCount(menu);
  ASSERT_GT(count, 2);
  // GetMenuState answers with all bits set for a missing entry, which would pass as a separator;
  // the count is therefore asserted first. With nine entries the separator is at position 7 and
  // the item at 8.
  EXPECT_EQ(::GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR, UINT{MF_SEPARATOR});
  EXPECT_EQ(MenuText(menu, count - 1), "Найти номер…");
  EXPECT_EQ(MenuText(menu, 0).empty(), false);  // the standard items stay above

  const struct {
    const char* way;
    std::function<void()> open;
  } kWays[] = {
      {"F3", [&] { EXPECT_TRUE(Press(form->mem.hwnd(), VK_F3)); }},
      {"Ctrl+F", [&] { EXPECT_TRUE(Press(form->edSourFile.hwnd(), 'F', true)); }},
      {"the menu item",
       [&] {
         // The ID is read from the menu, so the test does not depend on its value.
         const auto id = static_cast<WPARAM>(::GetMenuItemID(menu, count - 1));
         ::SendMessageW(form->hwnd(), WM_SYSCOMMAND, id, 0);
       }},
  };
  // Each way starts with no dialog open, which is why the loop closes it at the end.
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.way);
    EXPECT_EQ(form->findNumberForm(), nullptr);
    way.open();
    app::FindNumberForm& dialog = Dialog();
    EXPECT_TRUE(::IsWindowVisible(dialog.hwnd()));
    EXPECT_EQ(::GetWindow(dialog.hwnd(), GW_OWNER), form->hwnd());
    way.open();  // once more: the same dialog, brought to the front
    EXPECT_EQ(form->findNumberForm(), &dialog);
    dialog.Close();
  }
  // F without Ctrl is a letter typed.
  Press(form->edSourFile.hwnd(), 'F');
  EXPECT_EQ(form->findNumberForm(), nullptr);
}

TEST_F(FindNumberFormTest, designed_as_a_dialog_over_the_main_window) {
  form->Show(SW_SHOWNORMAL);
  form->FindNumber();
  app::FindNumberForm& dialog = Dialog();
  wchar_t caption[64] = {};
  ::GetWindowTextW(dialog.hwnd(), caption, 64);
  EXPECT_EQ(platform::Narrow(caption, wcslen(caption)), "Найти номер");
  const LONG style = ::GetWindowLongW(dialog.hwnd(), GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  const LONG exStyle = ::GetWindowLongW(dialog.hwnd(), GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
  EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);  // no taskbar button of its own
  RECT client{};
  ::GetClientRect(dialog.hwnd(), &client);
  EXPECT_EQ(client.right, 720);
  // Centred on the main window.
  RECT outer{}, main{};
  ::GetWindowRect(dialog.hwnd(), &outer);
  ::GetWindowRect(form->hwnd(), &main);
  // Compares doubled centres to avoid halves: edges 100 and 900 sum to 1000, 140 and 861 to 1001,
  // half a pixel apart.
  EXPECT_LE(std::abs((outer.left + outer.right) - (main.left + main.right)), 1);

  // Tab goes field, Найти, Закрыть, answer; the label takes no focus.
  const HWND kOrder[] = {dialog.edNumbers.hwnd(), dialog.btnFind.hwnd(), dialog.btnClose.hwnd(),
                         dialog.memAnswer.hwnd()};
  HWND item = ::GetNextDlgTabItem(dialog.hwnd(), nullptr, FALSE);
  for (HWND expected : kOrder) {
    EXPECT_EQ(item, expected);
    item = ::GetNextDlgTabItem(dialog.hwnd(), item, FALSE);
  }
  // After four steps the order is back at the field, so there is no fifth stop.
  EXPECT_EQ(item, kOrder[0]);
  EXPECT_EQ(::GetWindow(dialog.hwnd(), GW_CHILD), dialog.Label1.hwnd());
  EXPECT_EQ(dialog.btnFind.Text(), "Найти");
  EXPECT_EQ(dialog.btnClose.Text(), "Закрыть");
  EXPECT_EQ(::GetWindowLongW(dialog.btnFind.hwnd(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(::GetDlgCtrlID(dialog.btnFind.hwnd()), IDOK);
  EXPECT_EQ(::GetDlgCtrlID(dialog.btnClose.hwnd()), IDCANCEL);
  const LONG answer = ::GetWindowLongW(dialog.memAnswer.hwnd(), GWL_STYLE);
  EXPECT_EQ(answer & (ES_READONLY | ES_MULTILINE | WS_VSCROLL), ES_READONLY | ES_MULTILINE | WS_VSCROLL);
  // Without this style the edit does not ask to keep Enter for a line break, so the key can start
  // the search from the answer too.
  EXPECT_FALSE(answer & ES_WANTRETURN);
  for (const app::Control* control :
       {static_cast<app::Control*>(&dialog.Label1), static_cast<app::Control*>(&dialog.edNumbers),
        static_cast<app::Control*>(&dialog.btnFind), static_cast<app::Control*>(&dialog.memAnswer)}) {
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control->hwnd(), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(platform::Narrow(font.lfFaceName, wcslen(font.lfFaceName)), "Tahoma");
    // A negative height is the character height without internal leading; 16 pixels are 12 points
    // at 96 DPI.
    EXPECT_EQ(font.lfHeight, -16);
  }

  // 144 DPI is 1.5 times the usual 96, so positions and sizes should grow by half.
  RECT suggested{10, 10, 10 + 1100, 10 + 600};
  ::SendMessageW(dialog.hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT find{};
  ::GetWindowRect(dialog.btnFind.hwnd(), &find);
  ::MapWindowPoints(nullptr, dialog.hwnd(), reinterpret_cast<POINT*>(&find), 2);
  EXPECT_EQ(find.left, 780);  // 520 * 1.5
  // 92 * 1.5.
  EXPECT_EQ(find.right - find.left, 138);
}

// Enter in the field or the answer finds, Escape closes; a registry that cannot be read is
// answered with the error box's text, and no box is shown.
TEST_F(FindNumberFormTest, enter_finds_and_escape_closes) {
  form->edSourFile.SetFileName("C:\\no such folder\\DEF-9xx.csv");
  form->FindNumber();
  app::FindNumberForm& dialog = Dialog();
  dialog.edNumbers.SetText("9123456789");
  EXPECT_TRUE(Press(dialog.edNumbers.hwnd(), VK_RETURN));
  EXPECT_EQ(dialog.memAnswer.Text(), "Файл не найден: C:\\no such folder\\DEF-9xx.csv.");
  // Cleared so that the same text below can only come from the second Enter.
  dialog.memAnswer.SetText("");
  EXPECT_TRUE(Press(dialog.memAnswer.hwnd(), VK_RETURN));
  EXPECT_EQ(dialog.memAnswer.Text(), "Файл не найден: C:\\no such folder\\DEF-9xx.csv.");
  EXPECT_TRUE(boxes.empty());
  // A binding the code page cannot hold: the run's message, as its box would show it.
  form->mem.SetLines({"ПАО \"МТС\"=2🙂"});
  dialog.Find();
  // The registry path still names the missing file, so the bindings' error is the one reported
  // when both are wrong. The symbol takes two UTF-16 units, D83D and DE42, yet is named as one
  // character.
  EXPECT_EQ(
      dialog.memAnswer.Text(),
      "В строке 1 привязок есть символ «🙂» (U+1F642), которого нет в кодировке Windows-1251.");

  EXPECT_TRUE(Press(dialog.memAnswer.hwnd(), VK_ESCAPE));
  EXPECT_EQ(form->findNumberForm(), nullptr);
  EXPECT_TRUE(::IsWindow(form->hwnd()));
  // The number entered before must not come back. The dialog is fetched again through Dialog(), as
  // the earlier reference belongs to the closed one.
  form->FindNumber();  // afresh
  EXPECT_EQ(Dialog().edNumbers.Text(), "");
}

}  // namespace
