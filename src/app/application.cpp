#include "app/application.h"

#include <commctrl.h>

#include <exception>
#include <new>
#include <string>

#include "app/application_rules.h"
#include "app/form.h"
#include "platform/win32_text.h"

namespace app {
namespace {

constexpr wchar_t kClassName[] = L"DefcodesApplication";

// The executable's full path, however long.
std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) return platform::Narrow(path.data(), n);
    path.resize(path.size() * 2);
  }
}

int SystemMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  return ::MessageBoxW(owner, platform::Wide(text).c_str(), platform::Wide(caption).c_str(), type);
}

// The error box's text, as ErrorBoxText words it, where wording or showing the error failed
// for want of memory: made at start-up, so that it needs none.
const std::string kOutOfMemoryBox = "Out of memory.";

// The message of the exception in hand; call it inside a catch block.
std::string CurrentErrorMessage() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace

Application::Application() : showMessageBox(&SystemMessageBox), title_(ApplicationTitle(ExecutablePath())) {
  onError = [this] { HandleException(); };  // every window's errors come here
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &ClassProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  ::RegisterClassExW(&wc);
  CreateBound(WS_EX_TOOLWINDOW, kClassName, title_, WS_POPUP);
}

Application::~Application() {
  if (hwnd() != nullptr) ::DestroyWindow(hwnd());
  onError = nullptr;
}

LRESULT Application::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND: return OnSysCommand(wParam, lParam);
    default: return Default(message, wParam, lParam);
  }
}

// Told to minimise the application, the hidden window minimises the main window.
LRESULT Application::OnSysCommand(WPARAM wParam, LPARAM lParam) {
  if ((wParam & 0xFFF0) != SC_MINIMIZE) return Default(WM_SYSCOMMAND, wParam, lParam);
  if (mainForm_ != nullptr && mainForm_->hwnd() != nullptr) ::ShowWindow(mainForm_->hwnd(), SW_MINIMIZE);
  return 0;
}

void Application::Initialize() {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  com_.emplace();
}

void Application::FormCreated(Form& form) {
  if (mainForm_ == nullptr) mainForm_ = &form;
}

void Application::FormDestroyed(Form& form) {
  if (mainForm_ != &form) return;
  mainForm_ = nullptr;
  ::PostQuitMessage(0);
}

int Application::Run(int showCmd) {
  if (mainForm_ == nullptr) return 0;
  mainForm_->Show(showCmd);
  MSG msg{};
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // A form's keyboard: its commands' keys, and the dialog manager, which gives Tab,
    // Shift+Tab and the arrow keys their usual meaning.
    if (Form* form = Form::Holding(msg.hwnd); form != nullptr && form->TranslateKeys(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}

void Application::HandleException() noexcept {
  ::ReleaseCapture();
  try {
    ShowError(CurrentErrorMessage());
    return;
  } catch (...) {  // no memory left to word or show it
  }
  try {
    ShowBox(kOutOfMemoryBox, title_, MB_OK | MB_ICONSTOP);
  } catch (...) {  // nothing may leave a window procedure: the error is dropped
  }
}

void Application::ShowError(const std::string& message) { MessageBox(ErrorBoxText(message), title_, BoxIcon::Stop); }

void Application::MessageBox(const std::string& text, const std::string& caption, BoxIcon icon) {
  const UINT iconType = icon == BoxIcon::Stop      ? MB_ICONSTOP
                        : icon == BoxIcon::Warning ? MB_ICONWARNING
                                                   : MB_ICONINFORMATION;
  ShowBox(text, caption, MB_OK | iconType);
}

bool Application::Ask(const std::string& text, const std::string& caption) {
  return ShowBox(text, caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

int Application::ShowBox(const std::string& text, const std::string& caption, UINT type) {
  HWND focus = ::GetFocus();
  HWND owner = ::GetActiveWindow();
  HWND main = mainForm_ != nullptr ? mainForm_->hwnd() : nullptr;
  if (owner == nullptr) owner = hwnd();
  // The box disables its owner; when that is the hidden window, the main window is disabled
  // too, so that no window of the program takes input while the box is open.
  struct EnabledAgain {  // however the box ends
    HWND window;
    ~EnabledAgain() {
      if (window != nullptr) ::EnableWindow(window, TRUE);
    }
  };
  const bool disableMain = main != nullptr && owner != main && ::IsWindowEnabled(main);
  if (disableMain) ::EnableWindow(main, FALSE);
  const EnabledAgain enabledAgain{disableMain ? main : nullptr};
  const int chosen = showMessageBox(owner, text, caption, type);
  if (focus != nullptr && ::IsWindow(focus)) ::SetFocus(focus);
  return chosen;
}

Application& TheApplication() {
  static Application application;
  return application;
}

}  // namespace app
