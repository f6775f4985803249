#pragma once
// The main window as the settings steps see it: its placement, the screen's facts and the
// stored properties of its fields and memo. Its components are the main window's table of
// its controls by name (TForm5::SettingsParts); a name that is not there, or names another
// kind of control, is refused (std::logic_error).

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "settings/window.h"

namespace app {

class Control;
class FileNameEdit;
class Form;
class Memo;

/// A control of the main window by its name; the kind of wrapper tells what the settings
/// store of it.
struct SettingsPart {
  std::string_view name;
  std::variant<Control*, FileNameEdit*, Memo*> control;
};

class MainFormSettingsWindow final : public settings::Window {
 public:
  /// `parts`: the form's controls in its child order.
  MainFormSettingsWindow(Form& form, std::vector<SettingsPart> parts) : form_(form), parts_(std::move(parts)) {}

  std::string Name() override { return "Form5"; }
  std::vector<settings::Component> Components() override;
  settings::Placement GetPlacement() override;
  void SetPlacement(const settings::Placement& placement) override;
  bool ApplicationMinimised() override;
  void PostMinimise() override;
  void SwitchOffCentring() override;
  void StartMaximised() override;
  settings::Screen GetScreen() override;
  std::string FileName(const std::string& field) override;
  void SetFileName(const std::string& field, const std::string& name) override;
  std::vector<std::string> Lines(const std::string& memo) override;
  void SetLines(const std::string& memo, const std::vector<std::string>& lines) override;

 private:
  FileNameEdit& FileNameField(const std::string& name) const;
  Memo& MemoNamed(const std::string& name) const;

  Form& form_;  // owns this object
  const std::vector<SettingsPart> parts_;
};

}  // namespace app
