#pragma once
// The form base: a top-level window of a registered class, bound to its object from
// WM_NCCREATE on. It scales the designed 96-dpi layout of its controls to its dpi, keeps a
// minimum outer height, centres itself on the primary screen (a dialog on its owner) at
// first show, gives the focus to the first control on first activation and restores it on
// later ones, and runs its commands from their keys and system-menu items. Its controls are
// its child windows with a Control bound to them.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/bound_window.h"
#include "platform/win32_scoped.h"

namespace app {

class Control;

class Form : public BoundWindow {
 public:
  struct CreateArgs {
    std::string caption;
    int clientWidth = 0;  ///< designed, at 96 dpi
    int clientHeight = 0;
    int minOuterHeight = 0;  ///< caption and frame included, at 96 dpi
    /// A dialog's frame (not sizeable, a close box only, no taskbar button) over `owner`,
    /// which it stays above and is destroyed with; null for a main window's frame.
    const Form* owner = nullptr;
  };

  /// A key of a command: a virtual key, with Ctrl held or not.
  struct Key {
    WORD key = 0;
    bool ctrl = false;
  };

  /// How the first show places the window: ScreenCenter centres a dialog on its owner.
  enum class Position { ScreenCenter, Designed };

  /// The form that is `window` or holds it, or null.
  static Form* Holding(HWND window);

  Form() = default;
  ~Form() override;

  /// Designed pixels at 96 dpi in pixels at the window's dpi.
  int Scale(int designed) const { return ::MulDiv(designed, dpi_, 96); }
  int dpi() const { return dpi_; }
  int designClientWidth() const { return args_.clientWidth; }
  /// The client area's current width in pixels.
  int clientWidth() const;

  /// Shows the window. The first time, `onShow` runs first (still invisible) and the window
  /// is centred on the primary screen, a dialog on its owner, unless `position` was set to
  /// Designed.
  void Show(int showCmd);

  /// Destroys the window (onDestroy runs); a derived form calls it in its destructor, while
  /// its members still exist.
  void Destroy();

  /// Asks the window to close, as the close box does.
  void Close() { ::SendMessageW(hwnd(), WM_CLOSE, 0, 0); }

  /// A command: `run` runs on any of `keys` pressed while the window is active, and on the
  /// item `menuItem` added to the window's system menu, after a separator below the
  /// standard items.
  void AddCommand(const std::string& menuItem, const std::vector<Key>& keys, std::function<void()> run);

  /// A message of the thread's queue taken as the window's keyboard takes it: a command's
  /// key, then the dialog navigation (Tab, Shift+Tab, arrows, Enter, Escape). False when it
  /// is none of them, and left to be dispatched.
  bool TranslateKeys(MSG& msg);

  Position position = Position::ScreenCenter;

  /// Makes the first show maximise the window over its normal rectangle, unless the
  /// start-up show request minimises it.
  void StartMaximised() { startMaximised_ = true; }

  /// Before the first show, the window still invisible.
  std::function<void()> onShow;
  /// When the window is asked whether it may close (by the user, or before log-off or
  /// shutdown); closing goes ahead unless it returns false.
  std::function<bool()> onCloseQuery;
  /// When the window is destroyed.
  std::function<void()> onDestroy;

 protected:
  /// Creates the window from its design, invisible; the controls are created after.
  void Create(const CreateArgs& args);

  /// The form's own messages; what it does not handle goes to the window's default.
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnActivate(bool active);
  void RunCommand(UINT id);
  void OnGetMinMaxInfo(MINMAXINFO& info) const;
  void OnSize();
  void OnDpiChanged(int dpi, const RECT& suggested);
  void OnClose();
  bool OnQueryEndSession();
  void OnDestroy();
  void OnNcDestroy() override;
  void RescaleControls();

  friend class Control;             // which adds itself to controls_ when it is made, and leaves when it goes
  std::vector<Control*> controls_;  // the controls made as its children, in their order
  CreateArgs args_;
  std::vector<std::function<void()>> commands_;  // by CommandId's index
  platform::ScopedAccelerators keys_;            // of every command
  int dpi_ = 96;
  bool shown_ = false;
  bool startMaximised_ = false;
  bool activated_ = false;
  HWND focus_ = nullptr;  // the control that had the focus when the window was deactivated
};

/// The dpi of a window, or the system's where the system cannot tell per window or no
/// window (nullptr) is given.
int WindowDpi(HWND hwnd);

}  // namespace app
