#pragma once
// The one binding of an object to its window, for the forms, the application's hidden window
// and every control alike: the window is subclassed with the object, so that each of its
// messages reaches the object's HandleMessage inside an error guard (an exception never
// crosses a window procedure; it goes to the application's error handler, and the message
// counts as handled). The notifications a child sends its parent (WM_COMMAND, WM_CTLCOLOR*,
// WM_DRAWITEM) are reflected to the child's own object.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace app {

class BoundWindow {
 public:
  BoundWindow(const BoundWindow&) = delete;
  BoundWindow& operator=(const BoundWindow&) = delete;

  /// Null until the window is made and again once it is gone.
  HWND hwnd() const { return hwnd_; }

  /// The object a window is bound to; null for a window bound to none.
  static BoundWindow* Of(HWND hwnd);

  /// Called inside the catch block when the handling of a message raised an exception: the
  /// application's default error handler, which the application sets while it lives. Unset,
  /// the error is dropped. It must raise nothing (Application::HandleException does not):
  /// no exception may leave a window procedure.
  static inline std::function<void()> onError;

 protected:
  BoundWindow() = default;
  /// A window that outlives its object is unbound from it and goes on without it.
  virtual ~BoundWindow();

  /// The procedure of a window class of the program's own: it binds the object that
  /// CreateBound hands over at WM_NCCREATE; the rest goes to DefWindowProcW.
  static LRESULT CALLBACK ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  /// Makes a top-level window of a class registered with ClassProc, bound to this object from
  /// its WM_NCCREATE on, at 0,0 with no size, owned by `owner` where one is given; false
  /// when it cannot be made.
  bool CreateBound(DWORD exStyle, const wchar_t* className, const std::string& text, DWORD style, HWND owner = nullptr);
  /// Binds this object to a window made otherwise (a control of a system class); false when
  /// the system refuses.
  bool Bind(HWND hwnd);

  /// One message of the window; what the object leaves goes to Default.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  /// The window's own handling of a message, by its class.
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

  // Notifications of this object's window, reflected to it from its parent.
  virtual void OnCommand(WORD /*code*/) {}
  /// The brush for WM_CTLCOLOR*, after setting the DC's colours; null for the parent's default.
  virtual HBRUSH OnColor(HDC /*dc*/) { return nullptr; }
  virtual void OnDrawItem(const DRAWITEMSTRUCT& /*item*/) {}

  /// The window is gone (WM_NCDESTROY) and the object no longer bound to it.
  virtual void OnNcDestroy() {}

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR data);
  // A child's notification handled by the child's object; empty when it is none of ours.
  std::optional<LRESULT> Reflect(UINT message, WPARAM wParam, LPARAM lParam);
  BoundWindow* ChildOf(HWND child) const;
  void Unbind(HWND hwnd);

  HWND hwnd_ = nullptr;
};

}  // namespace app
