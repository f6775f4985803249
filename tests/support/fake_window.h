#pragma once
// A window for tests of the settings steps: its placement, screen and stored properties are
// plain members, and what the steps asked of it is recorded.

#include <map>
#include <string>
#include <vector>

#include "settings/window.h"

namespace testing_support {

class FakeWindow final : public settings::Window {
 public:
  std::string name = "Form5";
  std::vector<settings::Component> components = {
      {"edSourFile", settings::ComponentKind::FileNameField},
      {"edDestFile", settings::ComponentKind::FileNameField},
      {"mem", settings::ComponentKind::Memo},
      {"Button1", settings::ComponentKind::Other},
  };
  /// The fields' names by component; the designed ones to begin with.
  std::map<std::string, std::string> fileNames = {
      {"edSourFile", "C:\\TEMP\\Kody_DEF-9kh.csv"},
      {"edDestFile", "C:\\ZORB\\INI\\DEFCodes.set"},
  };
  /// The memo's lines; the designed ones to begin with.
  std::vector<std::string> lines = {
      "ОАО \"Вымпел-Коммуникации\"=890983449",
      "ОАО \"МегаФон\"=453315258",
      "ОАО \"Мобильные ТелеСистемы\"=540792152",
  };
  /// The current placement: the designed window, centred on a 1920 x 1080 screen.
  settings::Placement placement = {0, settings::show_cmd::kHide, {-1, -1}, {-1, -1}, {605, 335, 1315, 745}};
  settings::Screen screen = {1920, 1080, 8, 8, 96};
  bool applicationMinimised = false;

  // What the steps did.
  std::vector<settings::Placement> placementsSet;
  int minimisesPosted = 0;
  bool centringOff = false;
  bool startsMaximised = false;

  std::string Name() override { return name; }
  std::vector<settings::Component> Components() override { return components; }
  settings::Placement GetPlacement() override { return placement; }
  void SetPlacement(const settings::Placement& p) override;
  bool ApplicationMinimised() override { return applicationMinimised; }
  void PostMinimise() override { ++minimisesPosted; }
  void SwitchOffCentring() override { centringOff = true; }
  void StartMaximised() override { startsMaximised = true; }
  settings::Screen GetScreen() override { return screen; }
  std::string FileName(const std::string& field) override { return fileNames.at(field); }
  /// Refuses, as a field does, a name holding any of / " < > ? * | with "Invalid file name - %s".
  void SetFileName(const std::string& field, const std::string& fileName) override;
  /// True for a name that SetFileName refuses.
  static bool Refuses(const std::string& fileName);
  std::vector<std::string> Lines(const std::string& memo) override;
  void SetLines(const std::string& memo, const std::vector<std::string>& newLines) override;

 private:
  void CheckMemo(const std::string& memo) const;
};

}  // namespace testing_support
