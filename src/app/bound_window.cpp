/*
 * Connects window procedures to C++ objects. A window of the program's own class is bound while it
 * is being created, a system control by a direct call to Bind; from then on SubclassProc sees its
 * messages first. It offers each to Reflect, which hands a child's notification to the child's
 * object, and gives the rest to HandleMessage, whose fallback is the window's former procedure.
 * WM_NCDESTROY ends the binding.
 */
#include "app/bound_window.h"

#include <commctrl.h>

#include "platform/win32_text.h"

namespace app {
namespace {

constexpr UINT_PTR kSubclassId = 1;
// The object is the subclass's data, and a property of the window for finding it from a
// handle (the import library has no GetWindowSubclass).
constexpr wchar_t kObjectProperty[] = L"defcodes.BoundWindow";

// Runs the handling of one message; an error goes to the error hook.
template <class Handler>
LRESULT Guarded(Handler&& handler) {
  try {
    return handler();
  } catch (...) {
    // Called while the exception is still current, because the application's handler finds its
    // message by rethrowing it.
    if (BoundWindow::onError) BoundWindow::onError();
    return 0;
  }
}

}  // namespace

BoundWindow::~BoundWindow() {
  if (hwnd_ != nullptr) Unbind(hwnd_);
}

BoundWindow* BoundWindow::Of(HWND hwnd) {
  return hwnd != nullptr ? static_cast<BoundWindow*>(::GetPropW(hwnd, kObjectProperty)) : nullptr;
}

LRESULT CALLBACK BoundWindow::ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // CreateBound passes its this pointer as a BoundWindow*, so the cast back from void* is exact.
    // A window of such a class must therefore be made through CreateBound.
    auto* self = static_cast<BoundWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (!self->Bind(hwnd)) return FALSE;  // the window is not made
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

bool BoundWindow::CreateBound(DWORD exStyle, const wchar_t* className, const std::string& text, DWORD style,
                              HWND owner) {
  return ::CreateWindowExW(exStyle, className, platform::Wide(text).c_str(), style, 0, 0, 0, 0, owner, nullptr,
                           ::GetModuleHandleW(nullptr), this) != nullptr;
}

bool BoundWindow::Bind(HWND hwnd) {
  // Both links are made or neither: if subclassing fails, the property is taken off again, and
  // hwnd_ is set only once both hold.
  if (!::SetPropW(hwnd, kObjectProperty, this)) return false;
  if (!::SetWindowSubclass(hwnd, &BoundWindow::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
    ::RemovePropW(hwnd, kObjectProperty);
    return false;
  }
  hwnd_ = hwnd;
  return true;
}

void BoundWindow::Unbind(HWND hwnd) {
  ::RemoveWindowSubclass(hwnd, &BoundWindow::SubclassProc, kSubclassId);
  ::RemovePropW(hwnd, kObjectProperty);
  hwnd_ = nullptr;
}

LRESULT BoundWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return Default(message, wParam, lParam);
}

LRESULT BoundWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK BoundWindow::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                           DWORD_PTR data) {
  auto* self = reinterpret_cast<BoundWindow*>(data);
  if (message == WM_NCDESTROY) {
    // Unbinding comes first, so OnNcDestroy already finds hwnd() null. The object is not touched
    // after that hook.
    self->Unbind(hwnd);
    Guarded([&] {
      self->OnNcDestroy();
      return LRESULT{0};
    });
    // Uses the parameter, not Default(), since Unbind has cleared hwnd_.
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
  }
  return Guarded([&] {
    // Tests whether there is a result, not its value: 0 is a proper answer to WM_COMMAND.
    if (const std::optional<LRESULT> reflected = self->Reflect(message, wParam, lParam)) {
      return *reflected;
    }
    return self->HandleMessage(message, wParam, lParam);
  });
}

std::optional<LRESULT> BoundWindow::Reflect(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Menu and accelerator commands carry a null lParam, so ChildOf finds nothing and they go on
      // to this window's HandleMessage.
      if (BoundWindow* child = ChildOf(reinterpret_cast<HWND>(lParam))) {
        child->OnCommand(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      if (BoundWindow* child = ChildOf(reinterpret_cast<HWND>(lParam))) {
        // With no brush from the child the message counts as not reflected, and the parent handles
        // it as usual.
        if (HBRUSH brush = child->OnColor(reinterpret_cast<HDC>(wParam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
    case WM_DRAWITEM: {
      // A menu's item names its menu, not a window.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr || item->CtlType == ODT_MENU) break;
      if (BoundWindow* child = ChildOf(item->hwndItem)) {
        child->OnDrawItem(*item);
        return TRUE;
      }
      break;
    }
    default: break;
  }
  return std::nullopt;
}

BoundWindow* BoundWindow::ChildOf(HWND child) const {
  // Only a direct child qualifies. One bound to no object also gives null, and its notification
  // stays with the parent.
  if (child == nullptr || ::GetParent(child) != hwnd_) return nullptr;
  return Of(child);
}

}  // namespace app
