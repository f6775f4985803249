#pragma once
// The main window as the settings steps see it: its placement, the screen's facts and the
// stored properties of its fields and memo. Its components are one table of the main
// window's controls by name; a name that is not there, or names another kind of control,
// is refused (std::logic_error).

#include "settings/window.h"

namespace app {

class TForm5;
class FileNameEdit;
class Memo;

class MainFormSettingsWindow final : public settings::Window {
 public:
  explicit MainFormSettingsWindow(TForm5& form) : form_(form) {}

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

  TForm5& form_;  // owns this object
};

}  // namespace app
