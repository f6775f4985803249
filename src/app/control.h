#pragma once
// The base of the control wrappers: a child window placed by its designed 96-dpi rectangle,
// with its own font, rescaled by its form whenever the form's dpi changes.

#include <windows.h>

#include <optional>
#include <string>

#include "app/scoped.h"

namespace app {

class Form;

/// A font as designed: face, character height in pixels at 96 dpi, weight and text colour.
struct FontSpec {
  const wchar_t* face = L"Tahoma";
  int height = 16;
  bool bold = false;
  std::optional<COLORREF> color;  ///< empty: the system's window-text colour
};

/// A control's place in designed pixels at 96 dpi.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class Control {
 public:
  Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  HWND hwnd() const { return hwnd_; }

  /// The window text, UTF-8.
  std::string Text() const;
  void SetText(const std::string& text);

  /// Places the control and sets its font for the form's current dpi; the form calls it
  /// after a dpi change and whenever its client area changes size.
  virtual void Rescale(const Form& form);

  // Notifications the form reflects back to the control that sent them.
  virtual void OnCommand(WORD /*code*/) {}
  /// The brush for WM_CTLCOLOR*, after setting the DC's colours; null for the default.
  virtual HBRUSH OnColor(HDC /*dc*/) { return nullptr; }
  virtual void OnDrawItem(const DRAWITEMSTRUCT& /*item*/) {}

 protected:
  struct Window {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle = 0;
  };
  /// Creates the child window, places it and sets its font; the form takes it into its
  /// list of controls.
  void CreateChild(Form& parent, const Window& window, const std::string& text,
                   const Bounds& bounds, const FontSpec& font);

  /// The rectangle for the form's dpi; a control anchored right overrides it.
  virtual RECT Place(const Form& form) const;

  HFONT font() const { return font_.get(); }
  const FontSpec& fontSpec() const { return fontSpec_; }
  const Bounds& bounds() const { return bounds_; }

 private:
  HWND hwnd_ = nullptr;  // destroyed with its parent
  Bounds bounds_;
  FontSpec fontSpec_;
  ScopedFont font_;
  int fontHeight_ = 0;  // the font's character height in pixels
};

}  // namespace app
