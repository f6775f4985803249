/*
 * Starts a program, finds its windows by process, class and owner, and works its controls through
 * window messages and system input. Polling waits go through WaitFor, which gives up when the
 * program ends or time runs out, while sent messages go through Send with the same time limit.
 * Window lookups check the children's classes in order before handing out handles by position, so
 * a changed layout fails at the lookup. The stored settings are moved aside before the process
 * starts and put back after it has ended. Clicks and typing are posted, so a caller has to wait
 * for their effect before reading a result.
 */
#include "win32/driven_program.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_scoped.h"
#include "platform/win32_text.h"
#include "settings/storage.h"

namespace window_driver {
namespace {

// WaitFor sleeps this long between checks, so a full 30 s wait makes at most about 1500 of them.
constexpr DWORD kPollMs = 20;
// The main window and the dialog are both looked up by this class; only the owner given to
// FindTopLevel tells the dialog apart.
constexpr wchar_t kFormClass[] = L"DefcodesForm";
constexpr wchar_t kBoxClass[] = L"#32770";
constexpr int kBoxTextId = 0xFFFF;  // the static that holds a message box's text

// The main window's children in their order, by window class: labels are statics, the two
// file-name fields, the address and the memo are edits.
constexpr std::array<std::wstring_view, 11> kChildClasses = {
    L"Static", L"Static", L"Edit", L"Static", L"Edit", L"Static", L"Edit", L"Static", L"Edit", L"Static", L"Button"};

// Gives an empty string when the call fails, for instance because the window has just gone, so a
// class test on it is false rather than an error.
std::wstring ClassOf(HWND window) {
  std::array<wchar_t, 256> name{};
  const int n = ::GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  return std::wstring(name.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

bool IsClass(HWND window, std::wstring_view name) {
  // Window class names ignore case, hence TRUE. The view's length is passed because a string_view
  // need not end in a NUL.
  return ::CompareStringOrdinal(ClassOf(window).c_str(), -1, name.data(), static_cast<int>(name.size()), TRUE) ==
         CSTR_EQUAL;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  // Walks the direct children only, from the top of the Z order down. A button inside an edit is
  // therefore not in the list and does not shift the positions.
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// The dialog's children in their order: the label, the field, the two buttons, the answer.
constexpr std::array<std::wstring_view, 5> kDialogClasses = {L"Static", L"Edit", L"Button", L"Button", L"Edit"};

// A visible top-level window of the process with the given class, owned by `owner` where
// one is given, or null.
HWND FindTopLevel(DWORD processId, const wchar_t* className, HWND owner = nullptr) {
  // The callback captures nothing, so that it converts to a plain function pointer; its input and
  // result travel through this struct. It may live on the stack because EnumWindows returns only
  // after the last callback.
  struct Search {
    DWORD processId;
    const wchar_t* className;
    HWND owner;
    HWND found = nullptr;
  } search{processId, className, owner};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        // This is the process ID of the window's creator and hides the function's parameter of the
        // same name; the owner window is s.owner.
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner != s.processId || !::IsWindowVisible(window) || !IsClass(window, s.className) ||
            (s.owner != nullptr && ::GetWindow(window, GW_OWNER) != s.owner)) {
          return TRUE;
        }
        // Returning FALSE ends the enumeration, so the first match in the system's order wins.
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Waits the whole time for the answer: a program busy for a few seconds on a loaded machine
// is not hung (SMTO_ABORTIFHUNG would give up on it after five).
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what) {
  // The message's own result is kept apart from the call's success: a control may well answer 0,
  // as an empty one does to WM_GETTEXTLENGTH.
  DWORD_PTR answer = 0;
  if (::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL | SMTO_ERRORONEXIT, kTimeoutMs,
                            &answer) == 0) {
    // Read before any string is built, since other calls may overwrite the thread's last error.
    const DWORD error = ::GetLastError();
    if (error == ERROR_TIMEOUT) throw DriverError(std::string("no answer within 30 s to ") + what);
    throw DriverError(std::string("no answer to ") + what + ": the window is gone (error " +
                      std::to_string(error) + ")");
  }
  return static_cast<LRESULT>(answer);
}

const std::wstring kSettingsKey = platform::Wide(settings::kDefaultRoot);
// A sibling of the settings key, not a subkey, so deleting the settings tree leaves the copy
// alone. It is built from kSettingsKey and must stay defined after it.
const std::wstring kAsideKey = kSettingsKey + L" (window_driver)";

bool KeyExists(const std::wstring& path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  platform::ScopedKey owned(key);
  return true;
}

// Replaces the key `to` by a copy of the key `from`, all below HKEY_CURRENT_USER.
void CopyKey(const std::wstring& from, const std::wstring& to) {
  ::RegDeleteTreeW(HKEY_CURRENT_USER, to.c_str());
  // The target tree is deleted first because RegCopyTreeW adds to what is there, and old values
  // would mix with the copied ones.
  HKEY source = nullptr, target = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, from.c_str(), 0, KEY_READ, &source) != ERROR_SUCCESS) {
    throw DriverError("cannot open the settings key");
  }
  platform::ScopedKey ownedSource(source);
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, to.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr) !=
      ERROR_SUCCESS) {
    throw DriverError("cannot create a settings key");
  }
  platform::ScopedKey ownedTarget(target);
  if (::RegCopyTreeW(source, nullptr, target) != ERROR_SUCCESS) {
    throw DriverError("cannot copy the settings key");
  }
}

std::string Describe(const std::vector<HWND>& windows) {
  std::string list;
  for (HWND window : windows) {
    list += (list.empty() ? "" : ", ") + platform::Narrow(ClassOf(window));
  }
  return list;
}

// The window's children, checked to be of the classes in their order.
template <std::size_t N>
std::vector<HWND> ChildrenAsDesigned(HWND window, const std::array<std::wstring_view, N>& classes,
                                     const std::string& what) {
  const std::vector<HWND> children = Children(window);
  bool asDesigned = children.size() == N;
  // The size test comes first and stops the loop: with 10 children where 11 are expected no
  // element is read.
  for (std::size_t i = 0; asDesigned && i < N; ++i) asDesigned = IsClass(children[i], classes[i]);
  if (!asDesigned) {
    std::string expected;
    for (const std::wstring_view name : classes)
      expected += (expected.empty() ? "" : ", ") + platform::Narrow(name);
    throw DriverError(what + "'s children are " + Describe(children) + "; expected " + expected);
  }
  return children;
}

}  // namespace

SettingsAside::SettingsAside() {
  // A copy already aside holds the settings from before an interrupted run, so it must not be
  // overwritten by what that run left. If copying throws, the delete below is not reached and the
  // settings stay.
  if (KeyExists(kSettingsKey) && !KeyExists(kAsideKey)) CopyKey(kSettingsKey, kAsideKey);
  ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey.c_str());
}

SettingsAside::~SettingsAside() {
  ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey.c_str());
  // No copy means there were no settings to begin with, and the delete above has restored that
  // state.
  if (!KeyExists(kAsideKey)) return;
  try {
    // The copy is deleted only once it is fully back; a throw skips the delete. The exception must
    // not leave the destructor, which would end the test process.
    CopyKey(kAsideKey, kSettingsKey);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kAsideKey.c_str());
  } catch (const DriverError&) {
    // The copy stays aside; the next driven run puts it back.
  }
}

DrivenProgram::DrivenProgram(const std::wstring& exe, const std::wstring& workFolder) {
  // Quoted so that a path with spaces stays one argument. CreateProcessW may write to the command
  // line, so it needs a buffer of its own.
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // By now the member settings_ has moved the settings aside. If this throws, that member is still
  // destroyed and puts them back.
  if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workFolder.empty() ? nullptr : workFolder.c_str(), &startup, &started)) {
    throw DriverError("cannot start " + platform::Narrow(exe) + " (error " + std::to_string(::GetLastError()) + ")");
  }
  process_ = platform::ScopedHandle(started.hProcess);
  // Closing the thread handle on return does not affect the running thread.
  platform::ScopedHandle thread(started.hThread);
  processId_ = started.dwProcessId;
}

DrivenProgram::~DrivenProgram() {
  // TerminateProcess returns before the process is gone, so its end is awaited. Only then does
  // settings_ restore the registry, when the program can no longer write to it.
  if (::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process_.get(), 1);
    ::WaitForSingleObject(process_.get(), kTimeoutMs);
  }
}

template <class Condition>
void DrivenProgram::WaitFor(const std::string& what, Condition condition) {
  const ULONGLONG deadline = ::GetTickCount64() + kTimeoutMs;
  for (;;) {
    // Checked before the exit code and the deadline, so a condition that already holds succeeds
    // even if the program has just ended.
    if (condition()) return;
    DWORD exitCode = 0;
    if (::GetExitCodeProcess(process_.get(), &exitCode) && exitCode != STILL_ACTIVE) {
      throw DriverError("the program ended (exit code " + std::to_string(exitCode) + ") while waiting for " + what);
    }
    if (::GetTickCount64() >= deadline) {
      throw DriverError("timed out after 30 s waiting for " + what);
    }
    // Returns at once when the program ends.
    ::WaitForSingleObject(process_.get(), kPollMs);
  }
}

MainWindow DrivenProgram::WaitMainWindow() {
  MainWindow main;
  // The condition stores the handle it finds, so main.form is set once the wait returns.
  WaitFor("the main window (class DefcodesForm)",
          [&] { return (main.form = FindTopLevel(processId_, kFormClass)) != nullptr; });
  const std::vector<HWND> children = ChildrenAsDesigned(main.form, kChildClasses, "the main window");
  main.source = children[2];
  main.result = children[4];
  main.address = children[6];
  main.memo = children[8];
  main.button = children[10];
  // The browse button is a child of the edit itself, so the check of the form's children has not
  // covered it.
  for (HWND field : {main.source, main.result}) {
    HWND browse = ::GetWindow(field, GW_CHILD);
    if (browse == nullptr || !IsClass(browse, L"Button")) {
      throw DriverError("a file-name field has no browse button");
    }
  }
  return main;
}

FindNumberDialog DrivenProgram::WaitFindNumber(HWND mainForm) {
  FindNumberDialog found;
  WaitFor("the dialog \"Найти номер\" (class DefcodesForm, owned by the main window)",
          [&] { return (found.dialog = FindTopLevel(processId_, kFormClass, mainForm)) != nullptr; });
  const std::vector<HWND> children = ChildrenAsDesigned(found.dialog, kDialogClasses, "the dialog");
  found.numbers = children[1];
  found.find = children[2];
  found.close = children[3];
  found.answer = children[4];
  return found;
}

std::wstring DrivenProgram::WaitText(HWND control, const std::string& what,
                                     const std::function<bool(const std::wstring&)>& wanted) {
  std::wstring text;
  // Keeps the very text that satisfied `wanted`; a second read could already differ.
  WaitFor(what, [&] { return wanted(text = Text(control)); });
  return text;
}

void DrivenProgram::WaitForeground(HWND window) {
  // Only watches and activates nothing, unlike PressKeys.
  WaitFor("the window to come to the foreground", [&] { return ::GetForegroundWindow() == window; });
}

void DrivenProgram::WaitGone(HWND window, const std::string& what) {
  WaitFor(what + " to close", [&] { return !::IsWindow(window); });
}

void DrivenProgram::PressKeys(HWND window, std::initializer_list<WORD> keys) {
  // SendInput reaches whichever window has the focus, so the right one must be in front first. The
  // request is repeated at each poll because the system may refuse it.
  WaitFor("the window to come to the foreground", [&] {
    ::SetForegroundWindow(window);
    return ::GetForegroundWindow() == window;
  });
  std::vector<INPUT> inputs;
  const auto add = [&](WORD key, DWORD flags) {
    INPUT& input = inputs.emplace_back();
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
  };
  // For Ctrl and F this gives Ctrl down, F down, F up, Ctrl up. One SendInput call keeps other
  // input from getting in between.
  for (const WORD key : keys) add(key, 0);
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) add(*key, KEYEVENTF_KEYUP);
  if (::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) {
    throw DriverError("the system took not all of the keys (error " + std::to_string(::GetLastError()) + ")");
  }
}

void DrivenProgram::WaitIdle(HWND window) {
  // WM_NULL does nothing, so an answer shows only that the window's thread is handling messages
  // again.
  Send(window, WM_NULL, 0, 0, "WM_NULL");
  if (::WaitForInputIdle(process_.get(), kTimeoutMs) == WAIT_TIMEOUT) {
    throw DriverError("timed out after 30 s waiting for the program to wait for input");
  }
}

bool DrivenProgram::ShowsMessageBox() const { return FindTopLevel(processId_, kBoxClass) != nullptr; }

MessageBoxView DrivenProgram::WaitMessageBox() {
  MessageBoxView view;
  WaitFor("a message box (class #32770)", [&] { return (view.box = FindTopLevel(processId_, kBoxClass)) != nullptr; });
  view.caption = Text(view.box);
  HWND text = ::GetDlgItem(view.box, kBoxTextId);
  if (text == nullptr) throw DriverError("the message box has no text");
  view.text = Text(text);
  for (HWND child : Children(view.box)) {
    if (IsClass(child, L"Button") && ::IsWindowVisible(child)) ++view.buttons;
  }
  return view;
}

void DrivenProgram::Press(const MessageBoxView& view, int button) {
  HWND pressed = ::GetDlgItem(view.box, button);
  if (pressed == nullptr) throw DriverError("the message box has no button " + std::to_string(button));
  Click(pressed);
  // The click is only posted. Without this wait the next WaitMessageBox could find the same box
  // again.
  WaitFor("the message box to close", [&] { return !::IsWindow(view.box); });
}

void DrivenProgram::WaitEnabled(HWND window) {
  WaitFor("the main window to take input again", [&] { return ::IsWindowEnabled(window) != 0; });
}

DWORD DrivenProgram::Close(HWND form) {
  ::PostMessageW(form, WM_CLOSE, 0, 0);
  // Waits for the process, not the window, because the exit code is final only then.
  if (::WaitForSingleObject(process_.get(), kTimeoutMs) != WAIT_OBJECT_0) {
    throw DriverError("timed out after 30 s waiting for the program to end");
  }
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process_.get(), &exitCode);
  return exitCode;
}

void SetText(HWND control, const std::wstring& text) {
  Send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), "WM_SETTEXT");
  // A control may alter or refuse the text it is given, so it is read back.
  const std::wstring shown = Text(control);
  if (shown != text) {
    throw DriverError("a control shows \"" + platform::Narrow(shown) + "\" after being set to \"" +
                      platform::Narrow(text) + "\"");
  }
}

std::wstring Text(HWND control) {
  const auto length = static_cast<std::size_t>(Send(control, WM_GETTEXTLENGTH, 0, 0, "WM_GETTEXTLENGTH"));
  std::wstring text(length + 1, L'\0');
  const auto got = static_cast<std::size_t>(
      Send(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), "WM_GETTEXT"));
  // The text may change between the two messages. With a length of 5 the buffer holds 6 units with
  // the NUL; a text shortened to 3 is cut to 3, and a longer one gives its first 5.
  text.resize(std::min(got, length));
  return text;
}

void Click(HWND button) { ::PostMessageW(button, BM_CLICK, 0, 0); }

void Type(HWND control, const std::wstring& text) {
  for (const wchar_t c : text) ::PostMessageW(control, WM_CHAR, c, 1);
}

void PostKey(HWND control, WORD key) {
  // The scan code goes into bits 16 to 23 and the repeat count of 1 into the low word. Enter, scan
  // code 0x1C, gives 0x001C0001 for the press; the release also sets bits 30 and 31, giving
  // 0xC01C0001.
  const UINT scan = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  ::PostMessageW(control, WM_KEYDOWN, key, 1 | static_cast<LPARAM>(scan) << 16);
  ::PostMessageW(control, WM_KEYUP, key, 1 | static_cast<LPARAM>(scan) << 16 | LPARAM{3} << 30);
}

}  // namespace window_driver
