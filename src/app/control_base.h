#pragma once
// The base of the control wrappers: a child window bound to its object, placed by its
// designed 96-dpi rectangle, with its own font, rescaled by its form whenever the form's dpi
// or size changes. The control kinds derive from it (control_kinds.h, file_name_edit.h).

#include <windows.h>

#include <optional>
#include <string>

#include "app/bound_window.h"
#include "platform/win32_scoped.h"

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

class Control : public BoundWindow {
 public:
  Control() = default;
  /// A control of a form leaves the form's list of controls.
  ~Control() override;

  /// The window text, UTF-8.
  std::string Text() const;
  void SetText(const std::string& text);

  /// Places the control and sets its font for the form's current dpi; the form calls it
  /// after a dpi change and whenever its client area changes size.
  virtual void Rescale(const Form& form);

 protected:
  struct Window {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle = 0;
    int id = 0;  ///< the dialog manager's identifier (IDOK, IDCANCEL); 0 for none
  };
  /// Creates the window as a child of the form, binds it and gives it its place and font.
  void CreateChild(Form& parent, const Window& window, const std::string& text, const Bounds& bounds,
                   const FontSpec& font);
  /// Creates the window as a child of another control, which places it, and binds it.
  void CreateChild(const Control& owner, const Window& window);

  /// The rectangle for the form's dpi; a control anchored right overrides it.
  virtual RECT Place(const Form& form) const;

  HFONT font() const { return font_.get(); }
  const FontSpec& fontSpec() const { return fontSpec_; }
  const Bounds& bounds() const { return bounds_; }

 private:
  void CreateBoundChild(HWND parent, const Window& window, const std::string& text);

  Form* form_ = nullptr;  // the form whose child it is, which rescales it
  Bounds bounds_;
  FontSpec fontSpec_;
  platform::ScopedFont font_;
  int fontHeight_ = 0;  // the font's character height in pixels
};

}  // namespace app
