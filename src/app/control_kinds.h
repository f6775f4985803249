#pragma once
// The standard control kinds of the window, one small wrapper each: Label, Edit, Memo, Button.

#include <functional>
#include <string>
#include <vector>

#include "app/control_base.h"

namespace app {

/// A static text that sizes itself to its caption in its font.
class Label final : public Control {
 public:
  struct CreateArgs {
    std::string caption;
    int left = 0;
    int top = 0;
    FontSpec font;
  };
  void Create(Form& parent, const CreateArgs& args);

 private:
  RECT Place(const Form& form) const override;
  HBRUSH OnColor(HDC dc) override;
};

/// A single-line edit; a read-only one can be selected and copied but not changed.
class Edit final : public Control {
 public:
  struct CreateArgs {
    std::string text;
    Bounds bounds;
    bool readOnly = false;
    FontSpec font;
  };
  void Create(Form& parent, const CreateArgs& args);

 private:
  HBRUSH OnColor(HDC dc) override;
};

/// A multi-line edit with word wrap. Enter starts a new line; Tab and Shift+Tab move the
/// focus; entering it by the keyboard selects nothing. Its lines are the logical ones, split
/// where the user broke the line; wrapping is only how they show. A read-only one can be
/// selected and copied but not changed, and Enter in it goes to the form's default button.
class Memo final : public Control {
 public:
  struct CreateArgs {
    std::vector<std::string> lines;
    Bounds bounds;
    bool anchorRight = false;  ///< the width follows the form's width
    bool readOnly = false;
    bool scrollBar = false;  ///< a vertical scroll bar; none by default
    FontSpec font;
  };
  void Create(Form& parent, const CreateArgs& args);

  /// The lines in order; a line break at the very end adds no empty line.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);

 private:
  RECT Place(const Form& form) const override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);

  HBRUSH OnColor(HDC dc) override;

  bool anchorRight_ = false;
  bool readOnly_ = false;
};

/// A push button; a click, Space or Enter on it runs onClick.
class Button final : public Control {
 public:
  /// What the dialog manager's keys do with it.
  enum class Role {
    Plain,
    Default,  ///< Enter in the form's fields clicks it, and it is drawn so
    Cancel,   ///< Escape in the form clicks it
  };
  struct CreateArgs {
    std::string caption;
    Bounds bounds;
    Role role = Role::Plain;
    FontSpec font;
  };
  using DrawFace = std::function<void(const DRAWITEMSTRUCT&)>;

  /// A button of the form, a tab stop with its caption.
  void Create(Form& parent, const CreateArgs& args);
  /// A button inside another control, which places it; not a tab stop, its face drawn by
  /// `drawFace`.
  void Create(const Control& owner, DrawFace drawFace);

  std::function<void()> onClick;

 private:
  void OnCommand(WORD code) override;
  void OnDrawItem(const DRAWITEMSTRUCT& item) override;

  DrawFace drawFace_;
};

}  // namespace app
