#pragma once
// The file-name field: one single-line edit with a browse button inside its right end. Its
// name is read and written by the field's rules; the button and Alt+Down open the system's
// file-open dialog; a file dropped from the file manager becomes its name; the system
// suggests files and folders while typing; a pasted line break cuts the text.

#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>

#include "app/control_base.h"
#include "app/control_kinds.h"

namespace app {

class FileNameEdit final : public Control {
 public:
  struct CreateArgs {
    std::string text;  ///< shown as it is, quotes included
    Bounds bounds;
    FontSpec font;
  };
  void Create(Form& parent, const CreateArgs& args);

  /// The name the text gives by the reading rule; never fails.
  std::string FileName() const;
  /// Shows `name` by the writing rule; raises names::EComboEditError for an invalid name,
  /// the text then unchanged.
  void SetFileName(const std::string& name);

  /// The browse dialog, as the button and Alt+Down open it.
  void Browse();

  HWND browseButton() const { return button_.hwnd(); }
  /// What the system's auto-suggestion answered when it was switched on.
  HRESULT autoCompleteResult() const { return autoComplete_; }

  /// Shows the file-open dialog; the system's GetOpenFileNameW unless a test puts its own
  /// in place. True when a file was chosen.
  std::function<bool(OPENFILENAMEW&)> showOpenDialog;

  void Rescale(const Form& form) override;

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSysKeyDown(WPARAM wParam, LPARAM lParam);
  void OnDropFiles(HDROP drop);
  LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
  LRESULT OnSize(WPARAM wParam, LPARAM lParam);
  void OnCommand(WORD code) override;  // the edit's own notifications
  void PlaceButton();

  Button button_;         // a child of the edit, destroyed with it
  int buttonWidth_ = 21;  // pixels at the current dpi
  HRESULT autoComplete_ = E_FAIL;
  // The dialog's memory for the window's life: its initial folder and last file name.
  std::wstring dialogFolder_;
  std::wstring dialogFileName_;
};

}  // namespace app
