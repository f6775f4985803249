/*
 * Creates a control's window, binds it to its C++ object and keeps its font and rectangle in step
 * with the form's dpi. For a child of a form the design values are stored first, then the window
 * is made, the object enters the form's list and the first Rescale runs; the destructor takes it
 * out of that list again. A child of another control gets no list entry, bounds or font, so its
 * owner has to place it.
 */
#include "app/control_base.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "app/form.h"
#include "platform/win32_text.h"

namespace app {

std::string Control::Text() const {
  const int length = ::GetWindowTextLengthW(hwnd());
  // The extra character takes the terminating null: "abc" needs a buffer of 4. The reported length
  // may exceed the real one, so the count that the copy returns decides what is converted.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(hwnd(), text.data(), length + 1);
  return platform::Narrow(text.data(), static_cast<std::size_t>(got));
}

void Control::SetText(const std::string& text) { ::SetWindowTextW(hwnd(), platform::Wide(text).c_str()); }

void Control::CreateBoundChild(HWND parent, const Window& window, const std::string& text) {
  HWND child = ::CreateWindowExW(
      window.exStyle, window.className, platform::Wide(text).c_str(), window.style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(window.id)), ::GetModuleHandleW(nullptr), nullptr);
  if (child == nullptr || !Bind(child)) {
    if (child != nullptr) ::DestroyWindow(child);
    throw std::runtime_error("Cannot create a control of the window");
  }
}

void Control::CreateChild(Form& parent, const Window& window, const std::string& text, const Bounds& bounds,
                          const FontSpec& font) {
  // Both are read by the Rescale at the end. That call is virtual and reaches the derived Place,
  // so whatever an override reads must be set before CreateChild as well.
  bounds_ = bounds;
  fontSpec_ = font;
  // Clipped by its siblings: a label that touches the memo paints its background under the
  // memo's border, not over it.
  CreateBoundChild(parent.hwnd(), {window.className, window.style | WS_CLIPSIBLINGS, window.exStyle, window.id}, text);
  // Comes after the creation, which may throw: a control that failed leaves no pointer to itself
  // in the form.
  parent.controls_.push_back(this);
  form_ = &parent;
  Rescale(parent);
}

Control::~Control() {
  if (form_ != nullptr) std::erase(form_->controls_, this);
}

void Control::CreateChild(const Control& owner, const Window& window) { CreateBoundChild(owner.hwnd(), window, ""); }

RECT Control::Place(const Form& form) const {
  const int left = form.Scale(bounds_.left), top = form.Scale(bounds_.top);
  return {left, top, left + form.Scale(bounds_.width), top + form.Scale(bounds_.height)};
}

void Control::Rescale(const Form& form) {
  const int height = form.Scale(fontSpec_.height);
  if (!font_ || fontHeight_ != height) {
    // The old font goes only once the control has the new one; a font that cannot be made
    // leaves the control the one it has.
    platform::ScopedFont font(::CreateFontW(-height, 0, 0, 0, fontSpec_.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                            DEFAULT_PITCH | FF_DONTCARE, fontSpec_.face));
    if (font) {
      ::SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
      font_ = std::move(font);
      // Noted only on success, so a failed font is tried again at the next Rescale, while a mere
      // resize of the form makes no new one.
      fontHeight_ = height;
    }
  }
  // Asked for after the font is set, because an override may measure text with it, as Label does.
  const RECT r = Place(form);
  RECT now{};
  ::GetWindowRect(hwnd(), &now);
  ::MapWindowPoints(nullptr, form.hwnd(), reinterpret_cast<POINT*>(&now), 2);
  if (!::EqualRect(&now, &r)) {
    ::SetWindowPos(hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace app
