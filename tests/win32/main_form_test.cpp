// The main window as designed, resizing, the execute button and the boxes it shows.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32_text.h"
#include "support/registry_text.h"
#include "support/temp_folder.h"
#include "tools/error.h"
#include "window_fixture.h"

namespace {

using testing_support::Cp1251;
using testing_support::SelectionOf;
using testing_support::TempFolder;
using testing_support::WindowTest;

// The count GetWindowTextW returns leaves out the terminator, so an empty caption gives an empty
// string. Text beyond 511 characters is cut to fit the buffer: a longer expected caption would
// need a larger one.
std::string WindowText(HWND hwnd) {
  wchar_t text[512] = {};
  const int n = ::GetWindowTextW(hwnd, text, 512);
  return platform::Narrow(text, static_cast<std::size_t>(n));
}

std::string ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  const int n = ::GetClassNameW(hwnd, name, 64);
  return platform::Narrow(name, static_cast<std::size_t>(n));
}

// Asks the control for its font and reads the description back. The font handle stays the
// control's own and must not be deleted here. A control that was never given a font answers null;
// GetObjectW then fills nothing and the zeroed structure comes back, which fails the height and
// weight checks.
LOGFONTW FontOf(HWND hwnd) {
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

using MainFormTest = WindowTest;

TEST_F(MainFormTest, caption_frame_client_size_and_minimum_height) {
  EXPECT_EQ(WindowText(form->hwnd()), "ООО \"КОРВЕЛЛ\" - Программа для обработки диапазонов номеров телефонов");
  RECT client{};
  ::GetClientRect(form->hwnd(), &client);
  EXPECT_EQ(client.right, 693);
  EXPECT_GE(client.bottom, 371);  // higher where the frame is thinner than designed
  const LONG style = ::GetWindowLongW(form->hwnd(), GWL_STYLE);
  for (LONG bit : {WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_SYSMENU, WS_CAPTION}) {
    // Comparing with the bit itself, not with zero, matters for WS_CAPTION: it is made of two
    // style bits, and a window with only one of them would pass a plain non-zero test.
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  }
  EXPECT_FALSE(::IsWindowVisible(form->hwnd()));  // shown only by the application
  // The message is sent by hand with a zeroed structure, so the height read below can only come
  // from the window's own handler, not from defaults the system fills in before a real resize.
  MINMAXINFO info{};
  ::SendMessageW(form->hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.y, 409);
}

TEST_F(MainFormTest, controls_in_place_with_their_texts) {
  const struct {
    app::Control& control;
    const char* className;
    RECT place;  // for labels only left and top: they size themselves to their caption
    const char* text;
  } kControls[] = {
      {form->Label6, "Static", {24, 8}, "Версия программы от 16.05.2016"},
      {form->Label2, "Static", {8, 87}, "2. Укажите этот файл здесь:"},
      {form->edSourFile, "Edit", {226, 84, 643, 111}, "\"C:\\TEMP\\Kody_DEF-9kh.csv\""},
      {form->Label3, "Static", {8, 127}, "3. Укажите файл-результат:"},
      {form->edDestFile, "Edit", {227, 124, 643, 151}, "C:\\ZORB\\INI\\DEFCodes.set"},
      {form->Label1, "Static", {8, 50}, "1.  Скачайте файл "},
      {form->Edit1, "Edit", {160, 47, 643, 74}, "http://www.rossvyaz.ru/docs/articles/Kody_DEF-9kh.csv"},
      {form->Label4, "Static", {8, 167}, "4. Укажите привязки имени сотового оператора к ID сервис-провайдера:"},
      {form->mem,
       "Edit",
       {24, 189, 688, 296},
       "ОАО \"Вымпел-Коммуникации\"=890983449\r\nОАО \"МегаФон\"=453315258\r\n"
       "ОАО \"Мобильные ТелеСистемы\"=540792152"},
      {form->Label5, "Static", {32, 295}, "Все остальные операторы сотовой связи не попадут в результирующий файл"},
      {form->Button1, "Button", {232, 319, 497, 360}, "ВЫПОЛНИТЬ"},
  };
  // The window's children stand in this order: each label just before what it names.
  HWND child = ::GetWindow(form->hwnd(), GW_CHILD);
  // Walks the table and the window's child list side by side. A control created in another order
  // fails at its own row, and the null handle expected after the loop shows that no child exists
  // beyond the table.
  for (const auto& c : kControls) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(child, c.control.hwnd());
    child = ::GetWindow(child, GW_HWNDNEXT);
    EXPECT_EQ(ClassOf(c.control.hwnd()), c.className);
    EXPECT_EQ(c.control.Text(), c.text);
    const RECT r = ClientRectOf(c.control.hwnd());
    EXPECT_EQ(r.left, c.place.left);
    EXPECT_EQ(r.top, c.place.top);
    // Label rows initialise only two members of the RECT, which leaves right and bottom zero. A
    // zero right edge therefore marks a row whose size is only required to be positive.
    if (c.place.right != 0) {
      EXPECT_EQ(r.right, c.place.right);
      EXPECT_EQ(r.bottom, c.place.bottom);
    } else {
      EXPECT_GT(r.right - r.left, 0);
      EXPECT_GT(r.bottom - r.top, 0);
    }
  }
  EXPECT_EQ(child, nullptr);
}

TEST_F(MainFormTest, fonts_and_styles) {
  const struct {
    app::Control& control;
    LONG height;
    bool bold;
  } kFonts[] = {
      {form->Label1, -16, false}, {form->edSourFile, -16, false}, {form->mem, -16, false},
      {form->Label6, -24, true},  {form->Label5, -11, false},     {form->Button1, -16, true},
  };
  for (const auto& f : kFonts) {
    const LOGFONTW font = FontOf(f.control.hwnd());
    EXPECT_EQ(platform::Narrow(font.lfFaceName, wcslen(font.lfFaceName)), "Tahoma");
    // A negative height asks for character height without internal leading. At 96 dots per inch
    // -16 is 12 points (16 * 72 / 96) and -24 is 18 points.
    EXPECT_EQ(font.lfHeight, f.height);
    EXPECT_EQ(font.lfWeight, f.bold ? FW_BOLD : FW_NORMAL);
  }
  const LONG address = ::GetWindowLongW(form->Edit1.hwnd(), GWL_STYLE);
  EXPECT_TRUE(address & ES_READONLY);
  const LONG memo = ::GetWindowLongW(form->mem.hwnd(), GWL_STYLE);
  EXPECT_TRUE(memo & ES_MULTILINE);
  EXPECT_TRUE(memo & ES_WANTRETURN);
  // A multiline edit control wraps its text only while it has no horizontal scrolling, so
  // ES_AUTOHSCROLL or WS_HSCROLL slipping into the style would turn word wrap off.
  EXPECT_FALSE(memo & (WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL));  // word wrap, no bars
}

TEST_F(MainFormTest, first_show_centres_and_focuses_the_source_field) {
  // Starts as true, so the expectation below fails both when the event comes after the window is
  // visible and when the event never comes.
  bool visibleAtShowEvent = true;
  form->onShow = [&] { visibleAtShowEvent = ::IsWindowVisible(form->hwnd()) != FALSE; };
  form->Show(SW_SHOWNORMAL);
  ::SetForegroundWindow(form->hwnd());
  EXPECT_FALSE(visibleAtShowEvent);
  RECT r{};
  ::GetWindowRect(form->hwnd(), &r);
  // Half of the space left over on the screen, never negative: a window 700 wide on a screen 1920
  // wide starts at 610, and one wider than the screen starts at 0 so that its left edge stays
  // reachable.
  EXPECT_EQ(r.left, std::max<LONG>(0, (::GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2));
  EXPECT_EQ(r.top, std::max<LONG>(0, (::GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2));
  EXPECT_EQ(::GetFocus(), form->edSourFile.hwnd());
  const auto [start, end] = SelectionOf(form->edSourFile.hwnd());
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, form->edSourFile.Text().size());  // ASCII: characters are bytes
}

TEST_F(MainFormTest, tab_order_starts_at_the_source_field) {
  const HWND kOrder[] = {form->edSourFile.hwnd(), form->edDestFile.hwnd(), form->Edit1.hwnd(), form->mem.hwnd(),
                         form->Button1.hwnd()};
  // With no control to start from, the search returns the first tab stop. The labels standing
  // between the fields in the child order are passed over, so only the five controls of the table
  // may come up.
  HWND item = ::GetNextDlgTabItem(form->hwnd(), nullptr, FALSE);
  for (HWND expected : kOrder) {
    EXPECT_EQ(item, expected);
    item = ::GetNextDlgTabItem(form->hwnd(), item, FALSE);
  }
  EXPECT_EQ(item, kOrder[0]);                                                // round again
  EXPECT_EQ(::GetNextDlgTabItem(form->hwnd(), kOrder[0], TRUE), kOrder[4]);  // Shift+Tab
}

TEST_F(MainFormTest, tab_selects_a_fields_text_but_not_the_memos) {
  form->Show(SW_SHOWNORMAL);
  ::SetForegroundWindow(form->hwnd());
  ::SetFocus(form->edSourFile.hwnd());
  // Hands a Tab key press straight to the dialog navigation, addressed to whichever control has
  // the focus at that moment. Nothing is queued, so the focus has already moved when the call
  // returns and can be checked at once.
  const auto tab = [&] {
    MSG key{::GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(::IsDialogMessageW(form->hwnd(), &key));
  };
  tab();
  EXPECT_EQ(::GetFocus(), form->edDestFile.hwnd());
  EXPECT_EQ(SelectionOf(form->edDestFile.hwnd()),
            std::make_pair(DWORD{0}, static_cast<DWORD>(form->edDestFile.Text().size())));
  // Two steps: the first lands on the read-only address field, the second on the memo.
  tab();
  tab();
  EXPECT_EQ(::GetFocus(), form->mem.hwnd());
  const auto [start, end] = SelectionOf(form->mem.hwnd());
  EXPECT_EQ(start, end);
  tab();
  EXPECT_EQ(::GetFocus(), form->Button1.hwnd());  // Tab leaves the memo
}

TEST_F(MainFormTest, memo_keeps_tab_and_escape_for_navigation) {
  MSG tab{form->mem.hwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  const LRESULT forTab = ::SendMessageW(form->mem.hwnd(), WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab));
  // A multiline edit control normally claims every key inside a dialog, and Tab would then be
  // typed into the text. The message passed along lets the answer depend on the key: Tab is given
  // up here, while Enter is still claimed below so that it can start a new line.
  EXPECT_FALSE(forTab & (DLGC_WANTALLKEYS | DLGC_WANTTAB));
  EXPECT_FALSE(forTab & DLGC_HASSETSEL);  // entering the memo selects nothing
  MSG enter{form->mem.hwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(::SendMessageW(form->mem.hwnd(), WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) &
              DLGC_WANTALLKEYS);
  // Escape and Enter in the fields run nothing and close nothing: no default, no cancel.
  MSG escape{form->mem.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  ::IsDialogMessageW(form->hwnd(), &escape);
  MSG enterInField{form->edSourFile.hwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  ::IsDialogMessageW(form->hwnd(), &enterInField);
  // Runs whatever the two keys may have posted before the checks. A close would show as a lost
  // window, and a press of the execute button as a recorded box.
  PumpMessages();
  EXPECT_TRUE(::IsWindow(form->hwnd()));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainFormTest, memo_lines_are_the_typed_lines_not_the_wrapped_ones) {
  const std::string wide(300, 'x');
  form->mem.SetText("A=1\r\n" + wide + "=2\r\n\r\nB=3\r\n");
  EXPECT_GT(::SendMessageW(form->mem.hwnd(), EM_GETLINECOUNT, 0, 0), 4);  // it wraps
  // The line break at the very end adds no empty fifth line, while the blank line in the middle is
  // kept. The 300 character line comes back whole, without breaks where the control wrapped it.
  EXPECT_EQ(form->mem.Lines(), (std::vector<std::string>{"A=1", wide + "=2", "", "B=3"}));
  form->mem.SetLines({"C=4", "D=5"});
  // SetLines puts a line break between lines and none after the last, so reading and writing back
  // does not grow the text.
  EXPECT_EQ(form->mem.Text(), "C=4\r\nD=5");
}

TEST_F(MainFormTest, resizing_moves_only_the_memos_right_edge) {
  std::vector<RECT> before;
  for (HWND c = ::GetWindow(form->hwnd(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    before.push_back(ClientRectOf(c));
  }
  RECT outer{};
  ::GetWindowRect(form->hwnd(), &outer);
  // Both deltas are added to the outer size taken before the loop, so they do not build up: the
  // memo's right edge is expected at 888 and then at 388. The 50 extra pixels of height must move
  // nothing.
  for (int delta : {+200, -300}) {
    ::SetWindowPos(form->hwnd(), nullptr, 0, 0, outer.right - outer.left + delta, outer.bottom - outer.top + 50,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    std::size_t i = 0;
    for (HWND c = ::GetWindow(form->hwnd(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT), ++i) {
      // Rectangles are paired by position in the child list, which holds only while resizing
      // leaves the order of the children alone.
      RECT expected = before[i];
      if (c == form->mem.hwnd()) expected.right = std::max<LONG>(expected.left, 688 + delta);
      const RECT now = ClientRectOf(c);
      EXPECT_TRUE(::EqualRect(&now, &expected)) << "child " << i << " delta " << delta;
    }
  }
}

TEST_F(MainFormTest, a_dpi_change_scales_layout_and_fonts) {
  // 144 against the designed 96 dots per inch is a factor of 1.5. The message carries the new
  // resolution in both words of wParam and the proposed window rectangle in lParam.
  RECT suggested{10, 10, 10 + 1100, 10 + 620};
  ::SendMessageW(form->hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(form->dpi(), 144);
  const RECT address = ClientRectOf(form->Edit1.hwnd());
  EXPECT_EQ(address.left, 240);  // 160 * 1.5
  EXPECT_EQ(address.top, 71);    // 47 * 1.5, rounded
  // The designed width is 643 - 160 = 483, and 483 * 1.5 = 724.5 rounds up to 725.
  EXPECT_EQ(address.right - address.left, 725);
  EXPECT_EQ(FontOf(form->Edit1.hwnd()).lfHeight, -24);
  EXPECT_EQ(FontOf(form->Label6.hwnd()).lfHeight, -36);
  RECT client{};
  ::GetClientRect(form->hwnd(), &client);
  // The gap is measured from the client edge the window really has after the change: the design
  // leaves 693 - 688 = 5 to the right of the memo, and that margin is what scales.
  EXPECT_EQ(ClientRectOf(form->mem.hwnd()).right, client.right - 8);  // 5 * 1.5, rounded
  RECT button{};
  ::GetClientRect(form->edSourFile.browseButton(), &button);
  EXPECT_EQ(button.right, 32);  // 21 * 1.5, rounded
  MINMAXINFO info{};
  ::SendMessageW(form->hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.y, 614);  // 409 * 1.5, rounded
}

// The execute button: a conversion that fails, one that succeeds and one refused, each with
// the box it shows.
TEST_F(MainFormTest, execute_button_converts_and_shows_each_result) {
  TempFolder folder;
  const std::string source = folder.Write(
      "Kody_DEF-9kh.csv",
      testing_support::RegistryText({Cp1251("900;0;99;100;МегаФон;Москва"), Cp1251("901;0;99;100;Другой;Москва")}));
  // The first run names a source that does not exist, so the checks below can show that a failed
  // run creates no result file and leaves the bindings alone.
  form->edSourFile.SetFileName(folder.File("missing.csv"));
  form->edDestFile.SetFileName(folder.File("DEFCodes.set"));
  // Written in lower case while the registry has the name in mixed case: the result expected
  // further down holds only if names are matched without regard to case.
  form->mem.SetLines({"мегафон=453315258"});
  ::SetFocus(form->mem.hwnd());

  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Файл не найден: " + folder.File("missing.csv") + ".");
  EXPECT_EQ(boxes[0].caption, app::TheApplication().title());
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  EXPECT_FALSE(folder.Exists("DEFCodes.set"));
  EXPECT_EQ(form->mem.Lines(), std::vector<std::string>{"мегафон=453315258"});  // unchanged

  form->edSourFile.SetFileName(source);
  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Данные сохранены в указанный файл!");
  EXPECT_EQ(boxes[1].caption, "Внимание!");
  EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  // The bound row is kept with the ID added as a last field and a CRLF at the end. The row of the
  // other operator has no binding and is left out.
  EXPECT_EQ(folder.Read("DEFCodes.set"), Cp1251("900;0;99;100;МегаФон;Москва;453315258") + "\r\n");

  // The registry named in both fields: refused, the registry left byte for byte.
  const std::string registry = folder.Read("Kody_DEF-9kh.csv");
  form->edDestFile.SetFileName(source);
  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].text, "Результирующий файл совпадает с исходным файлом: " + source + ".");
  EXPECT_EQ(boxes[2].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  EXPECT_EQ(folder.Read("Kody_DEF-9kh.csv"), registry);
}

// A run that replaces an old result says what the new one changes in numbers, right behind
// the success sentence, and the name the old one is kept as; with no old result the box is
// as before. A run that takes numbers
// from a provider, or would replace a file that is no result, asks first: No leaves the old
// file byte for byte and shows nothing more, Yes replaces it and shows the success box.
TEST_F(MainFormTest, the_success_box_tells_what_the_new_result_changes_and_a_loss_is_asked) {
  TempFolder folder;
  form->edSourFile.SetFileName(folder.Write(
      "Kody_DEF-9kh.csv",
      testing_support::RegistryText({Cp1251("900;0;99;100;МегаФон;Москва"), Cp1251("901;0;99;100;Другой;Москва"),
                                     Cp1251("902;0;99;100;МегаФон;Тверь")})));
  const std::string result = folder.File("DEFCodes.set");
  form->edDestFile.SetFileName(result);
  const std::string question =
      "Новый файл отнимает номера у сервис-провайдеров:\n"
      "ID 1: убрано номеров: 100 из 100\n"
      "    к Другой, без привязки: 100\n"
      "ID 453315258: убрано номеров: 200 из 200\n"
      "    к ID 2: 200\n"
      "Заменить прежний файл?";
  // The rows depend on their order, as each run is compared with the file the one before it left.
  // The second run only adds numbers, so no question comes up. The third has the same bindings in
  // another order and changes nothing. The fourth moves both ranges of one operator, 200 numbers,
  // to ID 2 and drops the 100 of ID 1; its refusal leaves the file in place for the fifth to ask
  // again.
  const struct {
    std::vector<std::string> bindings;
    int answer;
    std::vector<std::string> texts;  // of the boxes shown
  } kRuns[] = {
      {{"мегафон=453315258"}, IDNO, {"Данные сохранены в указанный файл!"}},
      {{"мегафон=453315258", "другой=1"},
       IDNO,
       {"Данные сохранены в указанный файл!\nПо сравнению с прежним файлом:\n"
        "ID 1: добавлено номеров: 100, убрано номеров: 0\nПрежний файл сохранён как DEFCodes.set.bak"}},
      {{"другой=1", "мегафон=453315258"}, IDNO, {"Данные сохранены в указанный файл!\nФайл не изменился"}},
      {{"мегафон=2"}, IDNO, {question}},
      {{"мегафон=2"},
       IDYES,
       {question,
        "Данные сохранены в указанный файл!\nПо сравнению с прежним файлом:\n"
        "ID 1: добавлено номеров: 0, убрано номеров: 100\n    к Другой, без привязки: 100\n"
        "ID 2: добавлено номеров: 200, убрано номеров: 0\n"
        "ID 453315258: добавлено номеров: 0, убрано номеров: 200\n    к ID 2: 200\n"
        "Прежний файл сохранён как DEFCodes.set.bak"}},
  };
  std::string before;
  for (const auto& run : kRuns) {
    form->mem.SetLines(run.bindings);
    boxes.clear();
    answer = run.answer;
    // The first run finds no result yet, so there is nothing to remember. From then on this holds
    // the content that a No must leave untouched.
    if (folder.Exists("DEFCodes.set")) before = folder.Read("DEFCodes.set");
    ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
    ASSERT_EQ(boxes.size(), run.texts.size()) << run.texts[0];
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].text, run.texts[i]);
      EXPECT_EQ(boxes[i].caption, "Внимание!");
      EXPECT_EQ(boxes[i].type, boxes[i].text == question ? static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2)
                                                         : static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    }
    if (run.answer == IDNO && run.texts[0] == question) {
      EXPECT_EQ(folder.Read("DEFCodes.set"), before);
    }
  }
  EXPECT_EQ(folder.Read("DEFCodes.set"), Cp1251("900;0;99;100;МегаФон;Москва;2\r\n902;0;99;100;МегаФон;Тверь;2\r\n"));
  // The kept file is the result of the second run: the third changed nothing and the fourth was
  // refused, so that was still the content when the fifth replaced it.
  EXPECT_EQ(folder.Read("DEFCodes.set.bak"),
            Cp1251("900;0;99;100;МегаФон;Москва;453315258\r\n901;0;99;100;Другой;Москва;1\r\n"
                   "902;0;99;100;МегаФон;Тверь;453315258\r\n"));
  // No new file left.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"DEFCodes.set", "DEFCodes.set.bak", "Kody_DEF-9kh.csv"}));

  folder.Write("DEFCodes.set", "old");
  // No comes first so that the foreign file is still there when Yes is tried. The memo still holds
  // the binding of the last run above, and the boxes read after the loop are those of the Yes
  // round.
  for (const int yesOrNo : {IDNO, IDYES}) {
    boxes.clear();
    answer = yesOrNo;
    ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
    ASSERT_EQ(boxes.size(), yesOrNo == IDYES ? 2u : 1u);
    EXPECT_EQ(boxes[0].text, "Файл " + result + " не похож на результат: заменить его?");
    if (yesOrNo == IDNO) {
      EXPECT_EQ(folder.Read("DEFCodes.set"), "old");
    }
  }
  EXPECT_EQ(boxes[1].text,
            "Данные сохранены в указанный файл!\nПрежний файл не сравнивался: это не файл результата\n"
            "Прежний файл сохранён как DEFCodes.set.bak");
  // The earlier backup has given way to this one: a single previous file is kept, whatever it
  // contained.
  EXPECT_EQ(folder.Read("DEFCodes.set.bak"), "old");
}

// Today's registry in the window: a binding by taxpayer number keeps every name of it, a
// binding that keeps nothing turns the success box into a warning, and a binding line that
// Windows-1251 cannot hold stops the run before the old result is touched.
TEST_F(MainFormTest, todays_registry_binds_by_number_and_says_what_the_result_lacks) {
  TempFolder folder;
  std::string registry =
      "\xEF\xBB\xBF"
      "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН\n"
      "900;0000000;0000099;100;ПАО \"МТС\";Москва;Москва;7740000076\n"
      "901;0000000;0000099;100;ПАО \"МОБИЛЬНЫЕ ТЕЛЕСИСТЕМЫ\";Тверь;Тверь;7740000076\n";
  // Counts from 4 because the heading and the two rows above are the first three lines, which
  // brings the text to 4000 lines. No binding names this operator, so none of these rows may reach
  // the result.
  for (int i = 4; i <= 4000; ++i) registry += "999;0000000;0000099;100;ООО \"Другой\";Регион;Регион;7700000000\n";
  form->edSourFile.SetFileName(folder.Write("DEF-9xx.csv", registry));
  form->edDestFile.SetFileName(folder.File("DEFCodes.set"));
  // The source is UTF-8 with a byte order mark and eight columns, the result Windows-1251: the
  // last two columns are gone and the ID stands in their place.
  const std::string kResult = Cp1251(
      "900;0000000;0000099;100;ПАО \"МТС\";Москва;540792152\r\n"
      "901;0000000;0000099;100;ПАО \"МОБИЛЬНЫЕ ТЕЛЕСИСТЕМЫ\";Тверь;540792152\r\n");

  // Both rows carry this taxpayer number under different operator names, so one binding line has
  // to keep both.
  form->mem.SetLines({"ИНН 7740000076=540792152"});
  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Данные сохранены в указанный файл!");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_EQ(folder.Read("DEFCodes.set"), kResult);

  // The added binding matches no row, so the file stays the same, but the icon changes from
  // information to warning and the box names the line.
  form->mem.SetLines({"ИНН 7740000076=540792152", "ОАО \"Вымпел\"=1"});
  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(
      boxes[1].text,
      "Данные сохранены в указанный файл!\nФайл не изменился\n\nПривязка «ОАО \"Вымпел\"=1» не нашла ни одной записи");
  EXPECT_EQ(boxes[1].caption, "Внимание!");
  EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  EXPECT_EQ(folder.Read("DEFCodes.set"), kResult);

  folder.Write("DEFCodes.set", "old");
  // The message counts lines from 1 and names the whole character, U+1F642, although it takes two
  // units in UTF-16. Only one box is added, so the run stops before it asks about replacing a file
  // that is not a result.
  form->mem.SetLines({"ПАО \"МТС\"=1", "ПАО \"МТС\"=2🙂"});
  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(
      boxes[2].text,
      "В строке 2 привязок есть символ «🙂» (U+1F642), которого нет в кодировке "
      "Windows-1251.");
  EXPECT_EQ(boxes[2].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  EXPECT_EQ(folder.Read("DEFCodes.set"), "old");
}

// Binding lines as users type them: blanks around the name, the "=" and the ID do not keep a
// line from binding; a line without an ID binds nothing and is said; an empty result says
// why; an ID a result line cannot carry stops the run. The memo keeps the text as typed,
// and so do the settings, which store it.
TEST_F(MainFormTest, binding_lines_as_typed_and_an_empty_result_that_says_why) {
  TempFolder folder;
  form->edSourFile.SetFileName(folder.Write(
      "Kody_DEF-9kh.csv",
      testing_support::RegistryText({Cp1251("900;0;99;100;МегаФон;Москва"), Cp1251("901;0;99;100;Другой;Москва")})));
  form->edDestFile.SetFileName(folder.File("DEFCodes.set"));

  // The first line binds once the blanks and the tab are trimmed. The second has only a blank
  // after the equals sign, which counts as no ID, so its operator is left out and the box mentions
  // one such line.
  const std::vector<std::string> typed = {" мегафон\t= 453315258 ", "Другой= "};
  form->mem.SetLines(typed);
  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Данные сохранены в указанный файл!\n\n1 строка привязок без ИД ничего не привязывает");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  EXPECT_EQ(folder.Read("DEFCodes.set"), Cp1251("900;0;99;100;МегаФон;Москва;453315258") + "\r\n");
  EXPECT_EQ(form->mem.Lines(), typed);

  folder.Write("DEFCodes.set", "old");
  // One line lacks an ID and the other names an unknown operator, so no row is kept. That ends in
  // the error box with both reasons and without writing an empty file over the old one.
  form->mem.SetLines({"Другой=", "Нет такого=5"});
  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text,
            "Нет данных для сохранения в результирующий файл!\n\n1 строка привязок без ИД ничего не привязывает\n"
            "Привязка «Нет такого=5» не нашла ни одной записи.");
  EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  EXPECT_EQ(folder.Read("DEFCodes.set"), "old");

  // The semicolon separates the fields of a result line, so this ID would spill into another
  // field. The run is refused instead of cutting or quoting the ID.
  form->mem.SetLines({"МегаФон=abc; x"});
  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].text,
            "В строке 1 привязок ИД поставщика содержит символ «;» (U+003B), которого не может быть в ИД "
            "результирующего файла.");
  EXPECT_EQ(folder.Read("DEFCodes.set"), "old");
}

// Replaces the button's handler with one that throws, so each text travels the way of a real error
// from the click to the box. A full stop is added to a text that ends in a letter, not after an
// exclamation mark, and an empty text stays empty.
TEST_F(MainFormTest, errors_of_any_message_reach_the_error_box) {
  const struct {
    const char* message;
    const char* shown;
  } kCases[] = {
      {"Нет данных для сохранения в результирующий файл!", "Нет данных для сохранения в результирующий файл!"},
      {"Stream write error", "Stream write error."},
      {"", ""},
  };
  for (const auto& c : kCases) {
    form->Button1.onClick = [&] { throw tools::Error(c.message); };
    ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, c.shown);
    EXPECT_EQ(boxes.back().type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  }
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(::IsWindow(form->hwnd()));
}

// An error box that cannot be shown for want of memory gives way to one of a fixed text;
// where that fails too, the error is dropped: nothing leaves the window procedure.
TEST_F(MainFormTest, an_error_box_that_fails_gives_way_to_a_fixed_one) {
  const auto caught = app::TheApplication().showMessageBox;
  // The number of box attempts that fail before one gets through. With 1, the box for the error
  // itself throws and the next attempt is passed on to the fixture's recorder. Failed attempts are
  // not recorded, so the list holds only what was shown.
  int failures = 1;
  app::TheApplication().showMessageBox = [&](HWND owner, const std::string& text, const std::string& caption,
                                             UINT type) {
    if (failures-- > 0) throw std::bad_alloc();
    return caught(owner, text, caption, type);
  };
  form->Button1.onClick = [] { throw tools::Error("Нет данных для сохранения в результирующий файл!"); };
  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes.back().text, "Out of memory.");
  EXPECT_EQ(boxes.back().type, static_cast<UINT>(MB_OK | MB_ICONSTOP));

  // Now the fixed text fails as well, so the count of boxes stays at one. The counter went below
  // zero in the first part and has to be set again.
  failures = 2;
  ::SendMessageW(form->Button1.hwnd(), BM_CLICK, 0, 0);
  EXPECT_EQ(boxes.size(), 1u);
  // The owner must not be left disabled after the failed boxes, or the user could no longer reach
  // the window.
  EXPECT_TRUE(::IsWindowEnabled(form->hwnd()));
  EXPECT_TRUE(::IsWindow(form->hwnd()));
}

}  // namespace
