#include "app/form.h"

#include <algorithm>
#include <stdexcept>

#include "app/application.h"
#include "platform/win32_text.h"

namespace app {
namespace {

constexpr wchar_t kClassName[] = L"DefcodesForm";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <class Fn>
Fn User32Function(const char* name) {
  return reinterpret_cast<Fn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// The outer size of a window whose client area has the given size at the given dpi.
SIZE OuterSize(int clientWidth, int clientHeight, int dpi) {
  RECT r{0, 0, clientWidth, clientHeight};
  static const auto adjust = User32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  if (adjust == nullptr || !adjust(&r, kStyle, FALSE, kExStyle, static_cast<UINT>(dpi))) {
    ::AdjustWindowRectEx(&r, kStyle, FALSE, kExStyle);
  }
  return {r.right - r.left, r.bottom - r.top};
}

ATOM RegisterFormClass(WNDPROC windowProc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hIcon = static_cast<HICON>(::LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0,
                                             LR_DEFAULTSIZE | LR_SHARED));
  wc.hIconSm = static_cast<HICON>(
      ::LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                   ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  return ::RegisterClassExW(&wc);
}

}  // namespace

int WindowDpi(HWND hwnd) {
  static const auto forWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (forWindow != nullptr && hwnd != nullptr) {
    if (const UINT dpi = forWindow(hwnd)) return static_cast<int>(dpi);
  }
  ScopedWindowDc screen(nullptr);
  return ::GetDeviceCaps(screen.get(), LOGPIXELSY);
}

Form::~Form() { Destroy(); }

void Form::Destroy() {
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
}

void Form::Create(const CreateArgs& args) {
  args_ = args;
  static const ATOM formClass = RegisterFormClass(&Form::WindowProc);
  if (formClass == 0 ||
      ::CreateWindowExW(kExStyle, kClassName, platform::Wide(args.caption).c_str(), kStyle, 0, 0,
                        0, 0, nullptr, nullptr, ::GetModuleHandleW(nullptr), this) == nullptr) {
    throw std::runtime_error("Cannot create the main window");
  }
  TheApplication().FormCreated(*this);
  dpi_ = WindowDpi(hwnd_);
  const SIZE outer = OuterSize(Scale(args.clientWidth), Scale(args.clientHeight), dpi_);
  ::SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

int Form::clientWidth() const {
  RECT r{};
  ::GetClientRect(hwnd_, &r);
  return r.right - r.left;
}

void Form::Show(int showCmd) {
  if (!shown_) {
    shown_ = true;
    if (onShow) onShow();
    if (position == Position::ScreenCenter) {
      RECT r{};
      ::GetWindowRect(hwnd_, &r);
      const int width = r.right - r.left, height = r.bottom - r.top;
      const int left = std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
      const int top = std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
      ::SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }
    const bool minimised = showCmd == SW_SHOWMINIMIZED || showCmd == SW_MINIMIZE ||
                           showCmd == SW_SHOWMINNOACTIVE || showCmd == SW_FORCEMINIMIZE;
    if (startMaximised_ && !minimised) showCmd = SW_SHOWMAXIMIZED;
  }
  ::ShowWindow(hwnd_, showCmd);
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {  // binds the object that CreateWindowExW was handed
    auto* self = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Form*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return HandleGuarded([&] { return self->HandleMessage(message, wParam, lParam); });
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_SIZE:
      RescaleControls();
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_COMMAND:
      // Commands of the dialog manager (IDOK, IDCANCEL from Enter and Escape) carry no
      // control and run nothing: the window has no default and no cancel button.
      if (Control* control = ControlOf(reinterpret_cast<HWND>(lParam))) {
        control->OnCommand(HIWORD(wParam));
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      if (Control* control = ControlOf(reinterpret_cast<HWND>(lParam))) {
        if (HBRUSH brush = control->OnColor(reinterpret_cast<HDC>(wParam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
    case WM_DRAWITEM:
      if (auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) {
        if (Control* control = ControlOf(item->hwndItem)) {
          control->OnDrawItem(*item);
          return TRUE;
        }
      }
      break;
    case WM_CLOSE:
      if (!onCloseQuery || onCloseQuery()) Destroy();
      return 0;
    case WM_QUERYENDSESSION:
      return (!onCloseQuery || onCloseQuery()) ? TRUE : FALSE;
    case WM_DESTROY:
      if (onDestroy) onDestroy();
      return 0;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      TheApplication().FormDestroyed(*this);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Form::OnActivate(bool active) {
  if (!active) {
    HWND focus = ::GetFocus();
    if (focus != nullptr && ::IsChild(hwnd_, focus)) focus_ = focus;
    return;
  }
  if (!activated_) {
    activated_ = true;
    // The first control in tab order takes the focus, its text selected as on any entry
    // other than by a click.
    if (HWND first = ::GetNextDlgTabItem(hwnd_, nullptr, FALSE)) {
      ::SetFocus(first);
      ::SendMessageW(first, EM_SETSEL, 0, -1);
    }
    return;
  }
  if (focus_ != nullptr && ::IsWindow(focus_)) ::SetFocus(focus_);
}

void Form::OnGetMinMaxInfo(MINMAXINFO& info) const {
  if (args_.minOuterHeight > 0) info.ptMinTrackSize.y = Scale(args_.minOuterHeight);
}

void Form::OnDpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RescaleControls();
}

void Form::RescaleControls() {
  for (Control* control : controls_) control->Rescale(*this);
}

Control* Form::ControlOf(HWND child) const {
  if (child == nullptr) return nullptr;
  for (Control* control : controls_) {
    if (control->hwnd() == child) return control;
  }
  return nullptr;
}

}  // namespace app
