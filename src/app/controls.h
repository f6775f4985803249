#pragma once
// One small wrapper per standard control kind of the window: Label, Edit, Memo, Button.

#include <functional>
#include <string>
#include <vector>

#include "app/control.h"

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

  HBRUSH OnColor(HDC dc) override;

 private:
  RECT Place(const Form& form) const override;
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

  HBRUSH OnColor(HDC dc) override;
};

/// A multi-line edit with word wrap and no scroll bars. Enter starts a new line; Tab and
/// Shift+Tab move the focus; entering it by the keyboard selects nothing. Its lines are
/// the logical ones, split where the user broke the line; wrapping is only how they show.
class Memo final : public Control {
 public:
  struct CreateArgs {
    std::vector<std::string> lines;
    Bounds bounds;
    bool anchorRight = false;  ///< the width follows the form's width
    FontSpec font;
  };
  void Create(Form& parent, const CreateArgs& args);

  /// The lines in order; a line break at the very end adds no empty line.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);

 private:
  RECT Place(const Form& form) const override;
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);
  bool anchorRight_ = false;
};

/// A push button; a click, Space or Enter on it runs onClick.
class Button final : public Control {
 public:
  struct CreateArgs {
    std::string caption;
    Bounds bounds;
    FontSpec font;
  };
  void Create(Form& parent, const CreateArgs& args);

  std::function<void()> onClick;

  void OnCommand(WORD code) override;
};

}  // namespace app
