/*
 * Turns standard window classes into controls: each Create translates its arguments into a class
 * name and style bits and hands them to Control::CreateChild, which makes the window. For children
 * of a form the first placement happens inside that call, so fields that the overrides read are
 * set before it. Later the overrides answer requests for a place, for colours, for key handling or
 * for drawing. The label and the right-anchored memo work out their own rectangles.
 */
#include "app/control_kinds.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "app/form.h"
#include "platform/win32_text.h"
#include "text/lines.h"

namespace app {
namespace {

COLORREF TextColor(const FontSpec& font) { return font.color.value_or(::GetSysColor(COLOR_WINDOWTEXT)); }

// A read-only edit asks for a static's colours; it keeps the look of an edit.
HBRUSH EditColors(HDC dc, const FontSpec& font) {
  ::SetTextColor(dc, TextColor(font));
  ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
  // The system owns this brush, so nobody deletes it. It fills the area around the text, while the
  // background colour above applies only behind the characters.
  return ::GetSysColorBrush(COLOR_WINDOW);
}

}  // namespace

void Label::Create(Form& parent, const CreateArgs& args) {
  // Width and height are 0 because Place measures the caption instead of using them.
  CreateChild(parent, {WC_STATICW, SS_LEFT | SS_NOPREFIX}, args.caption, {args.left, args.top, 0, 0}, args.font);
}

RECT Label::Place(const Form& form) const {
  platform::ScopedWindowDc dc(hwnd());
  // A fresh DC holds the system's default font, which would give the wrong size. Declared after
  // the DC, the selection is undone before the DC is released.
  platform::ScopedSelect select(dc.get(), font());
  const std::wstring caption = platform::Wide(Text());
  RECT r{0, 0, 0, 0};
  ::DrawTextW(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &r,
              DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
  const int left = form.Scale(bounds().left), top = form.Scale(bounds().top);
  // The measured rectangle starts at 0,0, so its right and bottom are the caption's size. They
  // come from the already scaled font and must not be scaled again; only the origin is.
  return {left, top, left + r.right, top + r.bottom};
}

HBRUSH Label::OnColor(HDC dc) {
  ::SetTextColor(dc, TextColor(fontSpec()));
  ::SetBkMode(dc, TRANSPARENT);
  // The same colour as the form's own background, so the label's rectangle does not show.
  return ::GetSysColorBrush(COLOR_BTNFACE);
}

void Edit::Create(Form& parent, const CreateArgs& args) {
  DWORD style = WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
  if (args.readOnly) style |= ES_READONLY;
  CreateChild(parent, {WC_EDITW, style, WS_EX_CLIENTEDGE}, args.text, args.bounds, args.font);
}

HBRUSH Edit::OnColor(HDC dc) { return EditColors(dc, fontSpec()); }

void Memo::Create(Form& parent, const CreateArgs& args) {
  // Set before CreateChild, whose first Rescale already asks Place for the rectangle.
  anchorRight_ = args.anchorRight;
  readOnly_ = args.readOnly;
  // Word wrap comes from leaving out ES_AUTOHSCROLL.
  DWORD style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_LEFT;
  style |= args.readOnly ? ES_READONLY : ES_WANTRETURN;
  if (args.scrollBar) style |= WS_VSCROLL;
  CreateChild(parent, {WC_EDITW, style, WS_EX_CLIENTEDGE}, "", args.bounds, args.font);
  ::SendMessageW(hwnd(), EM_SETLIMITTEXT, 0, 0);  // no limit on what can be typed
  SetLines(args.lines);
}

RECT Memo::Place(const Form& form) const {
  RECT r = Control::Place(form);
  if (anchorRight_) {
    // The distance to the form's right edge stays as designed.
    const int designedGap = form.designClientWidth() - bounds().left - bounds().width;
    // With a designed client width of 720, left 8 and width 704 the gap is 8; at 96 dpi a client
    // width of 1000 then puts the right edge at 992. The maximum keeps the width from going
    // negative in a very narrow form.
    r.right = std::max<LONG>(r.left, form.clientWidth() - form.Scale(designedGap));
  }
  return r;
}

std::vector<std::string> Memo::Lines() const { return text::SplitLines(Text()); }

void Memo::SetLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Breaks go between lines only: two lines get one break, and an empty list gives an empty
    // text.
    if (i > 0) text += text::kLineBreak;
    text += lines[i];
  }
  SetText(text);
}

LRESULT Memo::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: return OnGetDlgCode(wParam, lParam);
    default: return Default(message, wParam, lParam);
  }
}

LRESULT Memo::OnGetDlgCode(WPARAM wParam, LPARAM lParam) {
  LRESULT code = Default(WM_GETDLGCODE, wParam, lParam);
  // Entering the memo selects nothing; Tab and Escape stay with the dialog navigation
  // (Escape would otherwise make a multi-line edit close its window), and so does Enter in
  // a read-only memo.
  code &= ~static_cast<LRESULT>(DLGC_HASSETSEL);
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  // A null lParam is a general question about the control, not about one key, and then only the
  // selection flag is cleared. For the keys listed, dropping the two flags lets the dialog manager
  // act on them.
  if (msg != nullptr && msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE || (readOnly_ && msg->wParam == VK_RETURN))) {
    code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  }
  return code;
}

HBRUSH Memo::OnColor(HDC dc) { return readOnly_ ? EditColors(dc, fontSpec()) : nullptr; }

void Button::Create(Form& parent, const CreateArgs& args) {
  const DWORD style = WS_TABSTOP | (args.role == Role::Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  // The dialog manager sends IDCANCEL for Escape, and the default button's identifier for Enter,
  // so these numbers lead the keys to the button.
  const int id = args.role == Role::Default ? IDOK : args.role == Role::Cancel ? IDCANCEL : 0;
  CreateChild(parent, {WC_BUTTONW, style, 0, id}, args.caption, args.bounds, args.font);
}

void Button::Create(const Control& owner, DrawFace drawFace) {
  // Stored before the window exists, so that the first draw request already finds it.
  drawFace_ = std::move(drawFace);
  CreateChild(owner, {WC_BUTTONW, BS_OWNERDRAW});
}

void Button::OnCommand(WORD code) {
  if (code == BN_CLICKED && onClick) onClick();
}

void Button::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (drawFace_) drawFace_(item);
}

}  // namespace app
