#pragma once
// The application object: its title, its hidden window (the object is bound to it), the
// message loop, the default error handler and the application message box.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "app/bound_window.h"
#include "platform/win32_scoped.h"

namespace app {

class Form;

enum class BoxIcon { Stop, Information, Warning };

class Application final : private BoundWindow {
 public:
  /// Fixes the title from the executable's name and creates the hidden window.
  Application();
  ~Application() override;

  /// Registers the common controls' standard classes and initialises COM on this thread
  /// (the fields' auto-suggestion needs it): what the forms need before the first is made.
  void Initialize();

  const std::string& title() const { return title_; }
  HWND handle() const { return hwnd(); }

  /// The main window: the first form created (while none is alive); destroying it ends
  /// the message loop.
  Form* mainForm() const { return mainForm_; }

  /// A form tells of its creation and of its destruction.
  void FormCreated(Form& form);
  void FormDestroyed(Form& form);

  /// Shows the main window with the start-up show request and dispatches messages until
  /// the main window is gone. Returns the exit code (0).
  int Run(int showCmd);

  /// The default error handler; call it inside a catch block. Releases the mouse capture
  /// and shows the error box: the message with the full-stop rule, the title as caption,
  /// the stop icon. Raises nothing, so that it may be called in a window procedure: where
  /// wording or showing the message fails (no memory left), the box says "Out of memory.",
  /// and where that fails too, the error is dropped.
  void HandleException() noexcept;

  /// The error box for a message: the full-stop rule, the title as caption, the stop icon.
  void ShowError(const std::string& message);

  /// A modal message box with one OK button, owned by the program's active window or, when
  /// none is active, by the hidden window. The focus returns where it was afterwards.
  void MessageBox(const std::string& text, const std::string& caption, BoxIcon icon);

  /// A question in a modal message box owned as MessageBox's, with the warning icon and the
  /// buttons Yes and No, No the default: true when the user chose Yes.
  bool Ask(const std::string& text, const std::string& caption);

  /// Shows a message box (owner, text, caption, MB_* type) and returns the button chosen
  /// (ID*); the system's MessageBoxW unless a test puts its own in place.
  std::function<int(HWND, const std::string&, const std::string&, UINT)> showMessageBox;

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
  int ShowBox(const std::string& text, const std::string& caption, UINT type);

  std::string title_;
  Form* mainForm_ = nullptr;
  std::optional<platform::ScopedCom> com_;
};

/// The one application object of the process.
Application& TheApplication();

}  // namespace app
