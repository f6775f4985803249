/*
 * Runs a top-level window from creation to destruction. Create makes it, reports it to the
 * application and sizes it for its dpi; the first Show runs onShow and places it; HandleMessage
 * then passes messages on to the handlers. The dpi is stored before sizes are computed from it,
 * and a change of dpi or size ends in a Rescale of the listed controls. Menu items and keys share
 * identifiers that encode an index into the command list. Closing asks onCloseQuery first, and the
 * application is told once the window is gone.
 */
#include "app/form.h"

#include <algorithm>
#include <stdexcept>

#include "app/application.h"
#include "app/control_base.h"
#include "platform/win32_scoped.h"
#include "platform/win32_text.h"

namespace app {
namespace {

constexpr wchar_t kClassName[] = L"DefcodesForm";
// Clipping the children keeps the form's background from being painted over its controls.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// The commands' identifiers, for WM_COMMAND from their keys and WM_SYSCOMMAND from their
// menu items: below the system's own (SC_*), and with the four low bits clear, which the
// system uses in WM_SYSCOMMAND.
constexpr UINT kFirstCommand = 0x100;
constexpr UINT kCommandStep = 0x10;

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Looks the function up at run time and gives null where the running Windows lacks it, so callers
// can fall back. A direct import would keep the program from starting there.
template <class Fn>
Fn User32Function(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// The outer size of a window of the given styles whose client area has the given size at
// the given dpi.
SIZE OuterSize(int clientWidth, int clientHeight, int dpi, DWORD style, DWORD exStyle) {
  RECT r{0, 0, clientWidth, clientHeight};
  static const auto adjust = User32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  // Without the function, or when it fails, the frame is measured by the older call, which knows
  // no dpi of a single window.
  if (adjust == nullptr || !adjust(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
  }
  return {r.right - r.left, r.bottom - r.top};
}

ATOM RegisterFormClass(WNDPROC windowProc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hIcon =
      static_cast<HICON>(::LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  wc.hIconSm =
      static_cast<HICON>(::LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                      ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // The class wants a system colour's index plus one, since 0 would mean no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  return ::RegisterClassExW(&wc);
}

}  // namespace

int WindowDpi(HWND hwnd) {
  static const auto forWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (forWindow != nullptr && hwnd != nullptr) {
    // An answer of 0 means that the window is not valid; then, as for a null window, the screen's
    // dpi is used.
    if (const UINT dpi = forWindow(hwnd)) return static_cast<int>(dpi);
  }
  platform::ScopedWindowDc screen(nullptr);
  return ::GetDeviceCaps(screen.get(), LOGPIXELSY);
}

Form::~Form() { Destroy(); }

void Form::Destroy() {
  // Called from a derived destructor and then again from the base one. The check relies on hwnd()
  // being null once the window is gone, and also covers a form that was never created.
  if (hwnd() != nullptr) ::DestroyWindow(hwnd());
}

Form* Form::Holding(HWND window) {
  // GA_ROOT climbs through parents but not owners: the browse button inside an edit leads to its
  // form, and a control of an owned dialog leads to the dialog, not to the main window.
  return window != nullptr ? dynamic_cast<Form*>(Of(::GetAncestor(window, GA_ROOT))) : nullptr;
}

void Form::Create(const CreateArgs& args) {
  args_ = args;
  // Registered once, at the first form, and shared by later ones. A failed registration stays 0,
  // so later forms throw as well.
  static const ATOM formClass = RegisterFormClass(&ClassProc);
  const DWORD style = args.owner != nullptr ? kDialogStyle : kStyle;
  const DWORD exStyle = args.owner != nullptr ? kDialogExStyle : kExStyle;
  if (formClass == 0 ||
      !CreateBound(exStyle, kClassName, args.caption, style, args.owner != nullptr ? args.owner->hwnd() : nullptr)) {
    throw std::runtime_error("Cannot create the window " + args.caption);
  }
  TheApplication().FormCreated(*this);
  // The dpi can be asked only of an existing window, so the form is created first and given its
  // size afterwards. The arguments give the client area, to which OuterSize adds the frame.
  dpi_ = WindowDpi(hwnd());
  const SIZE outer = OuterSize(Scale(args.clientWidth), Scale(args.clientHeight), dpi_, style, exStyle);
  ::SetWindowPos(hwnd(), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

int Form::clientWidth() const {
  RECT r{};
  ::GetClientRect(hwnd(), &r);
  return r.right - r.left;
}

void Form::Show(int showCmd) {
  if (!shown_) {
    // Set before the callback, so that a Show called from onShow does not run it again.
    shown_ = true;
    if (onShow) onShow();
    if (position == Position::ScreenCenter) {
      RECT r{};
      ::GetWindowRect(hwnd(), &r);
      RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
      if (args_.owner != nullptr) ::GetWindowRect(args_.owner->hwnd(), &area);
      const int width = r.right - r.left, height = r.bottom - r.top;
      // An owner reaching from 100 to 1100 and a form 728 wide give 100 + (1000 - 728) / 2 = 236.
      // On a screen 1000 wide a form of 1200 would start at -100; the bound moves it to 0, so its
      // top left corner stays reachable.
      const int left = std::max<int>(0, area.left + (area.right - area.left - width) / 2);
      const int top = std::max<int>(0, area.top + (area.bottom - area.top - height) / 2);
      ::SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }
    const bool minimised = showCmd == SW_SHOWMINIMIZED || showCmd == SW_MINIMIZE || showCmd == SW_SHOWMINNOACTIVE ||
                           showCmd == SW_FORCEMINIMIZE;
    // Holds for the first Show only, and a request to start minimised wins over it.
    if (startMaximised_ && !minimised) showCmd = SW_SHOWMAXIMIZED;
  }
  ::ShowWindow(hwnd(), showCmd);
}

void Form::AddCommand(const std::string& menuItem, const std::vector<Key>& keys, std::function<void()> run) {
  // Taken before the command is added, so the first gets 0x100 and the third 0x120. RunCommand
  // reverses this sum, and the two must change together.
  const UINT id = kFirstCommand + kCommandStep * static_cast<UINT>(commands_.size());
  commands_.push_back(std::move(run));
  // FALSE gives the window its own copy of the system menu, so other windows' menus stay
  // unchanged.
  if (HMENU menu = ::GetSystemMenu(hwnd(), FALSE)) {
    if (commands_.size() == 1) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, id, platform::Wide(menuItem).c_str());
  }
  // The table of every command's keys, made anew.
  std::vector<ACCEL> table;
  if (HACCEL old = keys_.get()) {
    table.resize(static_cast<std::size_t>(::CopyAcceleratorTableW(old, nullptr, 0)));
    ::CopyAcceleratorTableW(old, table.data(), static_cast<int>(table.size()));
  }
  for (const Key& key : keys) {
    // FVIRTKEY makes the key a virtual-key code; without it the value would be read as a
    // character.
    table.push_back({static_cast<BYTE>(FVIRTKEY | (key.ctrl ? FCONTROL : 0)), key.key, static_cast<WORD>(id)});
  }
  // An accelerator table cannot be extended, so a new one replaces it, after the old entries have
  // been copied out.
  keys_.reset(::CreateAcceleratorTableW(table.data(), static_cast<int>(table.size())));
}

bool Form::TranslateKeys(MSG& msg) {
  // The form's own keys come before the dialog navigation, which could otherwise consume them.
  // True means that the message is dealt with and must not be dispatched again.
  if (keys_ && ::TranslateAcceleratorW(hwnd(), keys_.get(), &msg)) return true;
  return ::IsDialogMessageW(hwnd(), &msg) != FALSE;
}

void Form::RunCommand(UINT id) {
  const UINT index = (id - kFirstCommand) / kCommandStep;
  // 0x120 gives index 2 with no remainder and runs the third command; 0x118 leaves 8 and runs
  // nothing. An id below 0x100 wraps around in the unsigned subtraction, so the first comparison
  // has to stay.
  if (id >= kFirstCommand && (id - kFirstCommand) % kCommandStep == 0 && index < commands_.size()) commands_[index]();
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The default handling is left out because it would give the keyboard focus to the form
    // itself.
    case WM_ACTIVATE: OnActivate(LOWORD(wParam) != WA_INACTIVE); return 0;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_SIZE: OnSize(); return 0;
    case WM_DPICHANGED: OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_COMMAND:
      // A control's command is reflected to it before this. Commands of the dialog manager
      // (IDOK, IDCANCEL from Enter and Escape) in a form with no default or cancel button
      // carry no control and run nothing; a command's key sends its identifier with 1.
      if (HIWORD(wParam) == 1 && lParam == 0) RunCommand(LOWORD(wParam));
      return 0;
    case WM_SYSCOMMAND:
      // The system may set the low bits: 0x112 is masked to 0x110, the second command. SC_SIZE is
      // the lowest of the system's own commands, so smaller values are the form's.
      if ((wParam & 0xFFF0) < SC_SIZE) {
        RunCommand(static_cast<UINT>(wParam & 0xFFF0));
        return 0;
      }
      return Default(message, wParam, lParam);
    case WM_CLOSE: OnClose(); return 0;
    case WM_QUERYENDSESSION: return OnQueryEndSession() ? TRUE : FALSE;
    case WM_DESTROY: OnDestroy(); return 0;
    default: return Default(message, wParam, lParam);
  }
}

void Form::OnActivate(bool active) {
  if (!active) {
    HWND focus = ::GetFocus();
    // Remembered when the form loses activation, to give the focus back on return. Only a window
    // inside this form counts.
    if (focus != nullptr && ::IsChild(hwnd(), focus)) focus_ = focus;
    return;
  }
  if (!activated_) {
    activated_ = true;
    // The first control in tab order takes the focus, its text selected as on any entry
    // other than by a click.
    if (HWND first = ::GetNextDlgTabItem(hwnd(), nullptr, FALSE)) {
      ::SetFocus(first);
      ::SendMessageW(first, EM_SETSEL, 0, -1);
    }
    return;
  }
  // The remembered control may have been destroyed while the form was inactive.
  if (focus_ != nullptr && ::IsWindow(focus_)) ::SetFocus(focus_);
}

void Form::OnGetMinMaxInfo(MINMAXINFO& info) const {
  // An outer height, so no frame is added. With 0 the system's own minimum stays.
  if (args_.minOuterHeight > 0) info.ptMinTrackSize.y = Scale(args_.minOuterHeight);
}

void Form::OnSize() { RescaleControls(); }

void Form::OnDpiChanged(int dpi, const RECT& suggested) {
  // Must come before SetWindowPos, which sends WM_SIZE at once and so rescales the controls with
  // this value.
  dpi_ = dpi;
  ::SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // Needed when the suggested size equals the current one: no WM_SIZE comes then, yet the fonts
  // have to follow the new dpi.
  RescaleControls();
}

void Form::OnClose() {
  // With no callback set, the answer counts as yes.
  if (!onCloseQuery || onCloseQuery()) Destroy();
}

// Only gives the answer and destroys nothing, since another program may still stop the end of the
// session.
bool Form::OnQueryEndSession() { return !onCloseQuery || onCloseQuery(); }

void Form::OnDestroy() {
  // WM_DESTROY arrives while the child windows still exist, so the callback can still read the
  // controls.
  if (onDestroy) onDestroy();
}

void Form::OnNcDestroy() { TheApplication().FormDestroyed(*this); }

void Form::RescaleControls() {
  // A control's Rescale must not create or destroy controls of this form, because that would
  // change the list during the loop.
  for (Control* control : controls_) control->Rescale(*this);
}

}  // namespace app
