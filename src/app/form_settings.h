#pragma once
// The main window as the settings steps see it: its placement, the screen's facts and the
// stored properties of its fields and memo.

#include "settings/window.h"

namespace app {

class TForm5;

class FormSettingsWindow final : public settings::Window {
 public:
  explicit FormSettingsWindow(TForm5& form) : form_(form) {}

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
  class FilenameEdit& Field(const std::string& name);

  TForm5& form_;  // owns this object
};

}  // namespace app
