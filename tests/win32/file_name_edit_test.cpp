// The file-name field as a control: browse dialog, Alt+Down, dropped files, pasted line
// breaks, auto-suggestion, and the browse button inside the edit.

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32_text.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

namespace {

using platform::Narrow;
using platform::Wide;
using testing_support::SelectionOf;
using testing_support::TempFolder;
using testing_support::WindowTest;

// What one opening of the browse dialog was given.
struct DialogCall {
  std::string title;
  std::wstring filter;  // with its inner NULs
  DWORD flags;
  std::string folder;
  std::string name;
  bool criticalErrorsOff;
  HWND owner;
};

// A list of texts each ended by a NUL, the list ended by an empty one; the last NUL left out.
std::wstring NulSeparatedList(const wchar_t* list) {
  const wchar_t* end = list;
  while (*end != L'\0') end += wcslen(end) + 1;
  return std::wstring(list, end);
}

class FileNameEditTest : public WindowTest {
 protected:
  // The next dialog answers with `choice`, or is cancelled when it is empty.
  void AnswerDialog(std::string choice) {
    form->edSourFile.showOpenDialog = [this, choice](OPENFILENAMEW& d) {
      DialogCall call{Narrow(d.lpstrTitle, wcslen(d.lpstrTitle)),
                      NulSeparatedList(d.lpstrFilter),
                      d.Flags,
                      d.lpstrInitialDir ? Narrow(d.lpstrInitialDir, wcslen(d.lpstrInitialDir)) : "",
                      Narrow(d.lpstrFile, wcslen(d.lpstrFile)),
                      (::GetErrorMode() & SEM_FAILCRITICALERRORS) != 0,
                      d.hwndOwner};
      calls.push_back(call);
      if (choice.empty()) return false;
      const std::wstring wide = Wide(choice);
      wcscpy(d.lpstrFile, wide.c_str());
      return true;
    };
  }

  std::vector<DialogCall> calls;
};

// The selection of the whole text of a field.
std::pair<DWORD, DWORD> WholeText(const app::FileNameEdit& field) {
  return {0, static_cast<DWORD>(::GetWindowTextLengthW(field.hwnd()))};
}

// An HDROP as the shell hands it over: the wide names one after the other, then an empty one.
HDROP MakeDrop(const std::vector<std::string>& names) {
  std::wstring list;
  for (const std::string& name : names) list += Wide(name) + L'\0';
  list += L'\0';
  HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(drop + 1, list.data(), list.size() * sizeof(wchar_t));
  ::GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(FileNameEditTest, browse_dialog_settings_accept_and_cancel) {
  TempFolder folder;
  folder.Write("old.csv", "x");
  form->edSourFile.SetText("\"" + folder.File("old.csv") + "\"");
  ::SetFocus(form->Button1.hwnd());
  AnswerDialog(folder.File("new file.csv"));
  const UINT errorMode = ::GetErrorMode();
  form->edSourFile.Browse();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "Browse");
  EXPECT_EQ(calls[0].filter, std::wstring(L"All files (*.*)\0*.*\0", 20));
  EXPECT_TRUE(calls[0].flags & OFN_HIDEREADONLY);
  EXPECT_FALSE(calls[0].flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_CREATEPROMPT));
  EXPECT_EQ(calls[0].folder, folder.path() + "\\");
  EXPECT_EQ(calls[0].name, folder.File("old.csv"));
  EXPECT_TRUE(calls[0].criticalErrorsOff);
  EXPECT_EQ(calls[0].owner, form->hwnd());
  EXPECT_EQ(::GetErrorMode(), errorMode);                                         // back as it was
  EXPECT_EQ(form->edSourFile.Text(), "\"" + folder.File("new file.csv") + "\"");  // quoted
  EXPECT_EQ(::GetFocus(), form->edSourFile.hwnd());
  EXPECT_EQ(SelectionOf(form->edSourFile.hwnd()), WholeText(form->edSourFile));

  // Cancelled with an empty field: the dialog opens where the last choice was, the text stays.
  form->edSourFile.SetText("");
  ::SetFocus(form->Button1.hwnd());
  AnswerDialog("");
  form->edSourFile.Browse();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].folder, folder.path() + "\\");
  EXPECT_EQ(calls[1].name, folder.File("new file.csv"));
  EXPECT_EQ(form->edSourFile.Text(), "");
  EXPECT_EQ(::GetFocus(), form->edSourFile.hwnd());

  // Cancelled with a text, part of it selected before: the whole text is selected after.
  form->edSourFile.SetText("C:\\data\\old.csv");
  ::SendMessageW(form->edSourFile.hwnd(), EM_SETSEL, 2, 5);
  ::SetFocus(form->Button1.hwnd());
  form->edSourFile.Browse();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(form->edSourFile.Text(), "C:\\data\\old.csv");
  EXPECT_EQ(::GetFocus(), form->edSourFile.hwnd());
  EXPECT_EQ(SelectionOf(form->edSourFile.hwnd()), WholeText(form->edSourFile));
}

TEST_F(FileNameEditTest, button_and_alt_down_open_the_dialog) {
  AnswerDialog("");
  ::SendMessageW(form->edSourFile.browseButton(), BM_CLICK, 0, 0);
  EXPECT_EQ(calls.size(), 1u);
  ::SendMessageW(form->edSourFile.hwnd(), WM_SYSKEYDOWN, VK_DOWN, 1 << 29);
  EXPECT_EQ(calls.size(), 2u);
  ::SendMessageW(form->edSourFile.hwnd(), WM_KEYDOWN, VK_DOWN, 0);  // Down alone does not
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(FileNameEditTest, browse_button_sits_inside_the_right_end) {
  for (int i = 0; i < 2; ++i) {
    const app::FileNameEdit& field = i == 0 ? form->edSourFile : form->edDestFile;
    EXPECT_EQ(::GetParent(field.browseButton()), field.hwnd());
    RECT client{}, button{};
    ::GetClientRect(field.hwnd(), &client);
    ::GetWindowRect(field.browseButton(), &button);
    ::MapWindowPoints(nullptr, field.hwnd(), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(button.right, client.right);
    EXPECT_EQ(button.right - button.left, 21);
    const LRESULT margins = ::SendMessageW(field.hwnd(), EM_GETMARGINS, 0, 0);
    EXPECT_GE(HIWORD(margins), 21);  // the text stays clear of the button
    EXPECT_FALSE(::GetWindowLongW(field.browseButton(), GWL_STYLE) & WS_TABSTOP);
  }
}

TEST_F(FileNameEditTest, drop_takes_the_first_file_as_a_file_name_write) {
  ::SendMessageW(form->edDestFile.hwnd(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({"C:\\Data files\\a.set", "C:\\b.set"})), 0);
  EXPECT_EQ(form->edDestFile.Text(), "\"C:\\Data files\\a.set\"");
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(::GetWindowLongW(form->edDestFile.hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);

  ::SendMessageW(form->edDestFile.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({"C:\\a|b.set"})), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Invalid file name - C:\\a|b.set.");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  EXPECT_EQ(form->edDestFile.Text(), "\"C:\\Data files\\a.set\"");  // unchanged
}

TEST_F(FileNameEditTest, a_line_break_cuts_the_text) {
  const struct {
    const char* typed;
    const char* kept;
  } kCases[] = {
      // Cut before the LF, the text still holds a CR: cut again before that.
      {"C:\\a.csv\r\nC:\\b.csv", "C:\\a.csv"},
      {"C:\\a.csv\nC:\\b.csv", "C:\\a.csv"},
      {"C:\\a.csv\rC:\\b.csv", "C:\\a.csv"},
      {"\nC:\\a.csv", ""},
      {"C:\\a.csv", "C:\\a.csv"},
  };
  for (const auto& c : kCases) {
    form->edSourFile.SetText(c.typed);
    EXPECT_EQ(form->edSourFile.Text(), c.kept) << c.typed;
  }
  // Pasted from the clipboard.
  ASSERT_TRUE(::OpenClipboard(form->hwnd()));
  ::EmptyClipboard();
  const std::wstring pasted = L"C:\\x.csv\nC:\\y.csv";
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
  std::memcpy(::GlobalLock(memory), pasted.c_str(), (pasted.size() + 1) * sizeof(wchar_t));
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_UNICODETEXT, memory);
  ::CloseClipboard();
  form->edSourFile.SetText("");
  ::SendMessageW(form->edSourFile.hwnd(), WM_PASTE, 0, 0);
  EXPECT_EQ(form->edSourFile.Text(), "C:\\x.csv");
}

TEST_F(FileNameEditTest, auto_suggestion_of_the_file_system_is_asked_for) {
  // Wine answers S_FALSE and shows no list; Windows answers S_OK.
  for (const app::FileNameEdit* field : {&form->edSourFile, &form->edDestFile}) {
    EXPECT_TRUE(field->autoCompleteResult() == S_OK || field->autoCompleteResult() == S_FALSE)
        << std::hex << field->autoCompleteResult();
  }
}

}  // namespace
