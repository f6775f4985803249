#pragma once
// DefCodes.exe run as a separate process and driven from outside through window messages, as
// a user's clicks and typing would drive it. Every wait is bounded and raises DriverError
// with what was awaited.

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "platform/win32_scoped.h"

namespace window_driver {

/// A wait that timed out, a window that is not as expected, a program that ended early.
class DriverError : public std::runtime_error {
 public:
  explicit DriverError(const std::string& message) : std::runtime_error(message) {}
};

/// How long any one wait may take.
constexpr DWORD kTimeoutMs = 30000;

/// The main window and the controls the driver uses.
struct MainWindow {
  HWND form = nullptr;
  HWND source = nullptr;   ///< the registry file's field
  HWND result = nullptr;   ///< the result file's field
  HWND address = nullptr;  ///< the read-only download address
  HWND memo = nullptr;     ///< the binding lines
  HWND button = nullptr;   ///< the execute button
};

/// The dialog "Найти номер" and its controls.
struct FindNumberDialog {
  HWND dialog = nullptr;
  HWND numbers = nullptr;  ///< the field of numbers
  HWND find = nullptr;     ///< "Найти"
  HWND close = nullptr;    ///< "Закрыть"
  HWND answer = nullptr;   ///< the read-only answer
};

/// A message box of the program, as it is shown.
struct MessageBoxView {
  HWND box = nullptr;
  std::wstring caption;
  std::wstring text;
  int buttons = 0;  ///< its visible push buttons
};

/// The window's stored settings (below HKEY_CURRENT_USER\settings::kDefaultRoot) moved
/// aside for the object's life: the program starts with its design values, and what it
/// saves is dropped, so a driven run leaves the user's settings as they were. A copy left
/// aside by an interrupted run is the one put back.
class SettingsAside {
 public:
  SettingsAside();
  SettingsAside(const SettingsAside&) = delete;
  SettingsAside& operator=(const SettingsAside&) = delete;
  ~SettingsAside();
};

class DrivenProgram {
 public:
  /// Starts the executable (a full path) with `workFolder` as its working folder, or the
  /// driver's own when it is empty, and no stored settings.
  DrivenProgram(const std::wstring& exe, const std::wstring& workFolder);
  DrivenProgram(const DrivenProgram&) = delete;
  DrivenProgram& operator=(const DrivenProgram&) = delete;
  /// Ends the program if it still runs, so that a failed run leaves nothing behind.
  ~DrivenProgram();

  /// Waits for the visible main window and checks its children: their order and kinds.
  MainWindow WaitMainWindow();

  /// Waits for the visible dialog "Найти номер" owned by the main window and checks its
  /// children: their order and kinds.
  FindNumberDialog WaitFindNumber(HWND mainForm);

  /// Waits until the control shows a text for which `wanted` holds (posted input is
  /// handled after sent messages, so WaitIdle cannot tell); the text.
  std::wstring WaitText(HWND control, const std::string& what, const std::function<bool(const std::wstring&)>& wanted);

  /// Waits until the window is the foreground window, as the program made it.
  void WaitForeground(HWND window);

  /// Waits until the window is gone.
  void WaitGone(HWND window, const std::string& what);

  /// Presses keys through the system's input, as a user does (SendInput): each down in
  /// order, then each up in reverse, once the window is in the foreground.
  void PressKeys(HWND window, std::initializer_list<WORD> keys);

  /// Waits until the program has handled everything sent to it and waits for input.
  void WaitIdle(HWND window);

  /// Whether a message box of the program is shown now.
  bool ShowsMessageBox() const;

  /// Waits for a visible message box of the program and reads it.
  MessageBoxView WaitMessageBox();

  /// Presses the box's button of that ID (IDOK, IDYES, IDNO) and waits until the box is gone.
  void Press(const MessageBoxView& box, int button = IDOK);

  /// Waits until the window takes input again.
  void WaitEnabled(HWND window);

  /// Asks the main window to close and waits for the program's end; its exit code.
  DWORD Close(HWND form);

 private:
  // Polls `condition` until it holds; raises DriverError naming `what` when the program
  // ends first or the time is up.
  template <class Condition>
  void WaitFor(const std::string& what, Condition condition);

  SettingsAside settings_;  // put back after the program has ended
  platform::ScopedHandle process_;
  DWORD processId_ = 0;
};

/// Sets a control's text (WM_SETTEXT) and checks that it shows that text.
void SetText(HWND control, const std::wstring& text);

/// A control's text (WM_GETTEXT).
std::wstring Text(HWND control);

/// Clicks a push button. The click is posted: its handler may show a modal box, which
/// would block a sent message until the box closes.
void Click(HWND button);

/// Types the text into a control as the keyboard does into the focused control: a WM_CHAR
/// for each UTF-16 unit, posted.
void Type(HWND control, const std::wstring& text);

/// Posts a key's press and release to a control, as the keyboard sends them to the focused
/// control; the program's message loop sees them as such.
void PostKey(HWND control, WORD key);

}  // namespace window_driver
