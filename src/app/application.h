#pragma once
// The application object: its title, its hidden window, the message loop, the default
// error handler and the application message box.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "app/scoped.h"

namespace app {

class Form;

enum class BoxIcon { Stop, Information, Warning };

class Application {
 public:
  /// Fixes the title from the executable's name and creates the hidden window.
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  /// Registers the common controls' standard classes and initialises COM on this thread
  /// (the fields' auto-suggestion needs it): what the forms need before the first is made.
  void Initialize();

  const std::string& title() const { return title_; }
  HWND handle() const { return window_; }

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
  /// the stop icon.
  void HandleException();

  /// The error box for a message: the full-stop rule, the title as caption, the stop icon.
  void ShowError(const std::string& message);

  /// A modal message box with one OK button, owned by the program's active window or, when
  /// none is active, by the hidden window. The focus returns where it was afterwards.
  void MessageBox(const std::string& text, const std::string& caption, BoxIcon icon);

  /// Shows a message box (owner, text, caption, MB_* type); the system's MessageBoxW unless
  /// a test puts its own in place.
  std::function<void(HWND, const std::string&, const std::string&, UINT)> showMessageBox;

 private:
  std::string title_;
  HWND window_ = nullptr;  // the hidden application window, destroyed with the object
  Form* mainForm_ = nullptr;
  std::optional<ScopedCom> com_;
};

/// The one application object of the process.
Application& TheApplication();

/// Runs the handling of one window message. An error must not unwind through the system's
/// frames: it goes to the default error handler, and the message counts as handled.
template <class Handler>
LRESULT HandleGuarded(Handler&& handler) {
  try {
    return handler();
  } catch (...) {
    TheApplication().HandleException();
    return 0;
  }
}

}  // namespace app
