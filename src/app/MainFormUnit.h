#pragma once
// The main window: the registry file, the result file, the bindings and the execute button;
// F3, Ctrl+F and its system menu's "Найти номер…" open the dialog that finds numbers.

#include <memory>
#include <string>
#include <vector>

#include "app/control_kinds.h"
#include "app/current_user_storage.h"
#include "app/file_name_edit.h"
#include "app/find_number_form.h"
#include "app/form.h"
#include "app/main_form_settings_window.h"
#include "settings/form_storage.h"

namespace app {

class TForm5 final : public Form {
 public:
  /// Creates the window from its design, invisible. Its inputs and placement are kept below
  /// HKEY_CURRENT_USER\`settingsRoot`; tests give a root of their own.
  explicit TForm5(const std::string& settingsRoot = settings::kDefaultRoot);
  /// Destroys the window while every member still exists: the form storage saves at its
  /// WM_DESTROY, reading the controls.
  ~TForm5() override;

  /// The conversion run with the two fields' names and the memo's lines; success shows
  /// the information box, every failure is raised to the default error handler.
  void Button1Click();

  /// The memo's lines in Windows-1251, as the run binds them; raises tools::Error naming a
  /// line that holds a character the code page lacks.
  std::vector<std::string> BindingLines() const;

  /// Opens the dialog "Найти номер", or brings it to the front where it is open.
  void FindNumber();
  /// The dialog, while its window is open.
  FindNumberForm* findNumberForm() const {
    return findNumber_ != nullptr && findNumber_->hwnd() != nullptr ? findNumber_.get() : nullptr;
  }

  // The controls, declared in the window's child order, which is its tab order: the
  // constructor creates them in this order (a window's children keep the order they were
  // made in), and SettingsParts lists them so. Each label stands just before the control it
  // names.
  Label Label6;
  Label Label2;
  FileNameEdit edSourFile;
  Label Label3;
  FileNameEdit edDestFile;
  Label Label1;
  Edit Edit1;
  Label Label4;
  Memo mem;
  Label Label5;
  Button Button1;

  /// The controls above by name, in the same order: the components the settings steps see.
  std::vector<SettingsPart> SettingsParts() {
    return {{"Label6", &Label6}, {"Label2", &Label2},         {"edSourFile", &edSourFile},
            {"Label3", &Label3}, {"edDestFile", &edDestFile}, {"Label1", &Label1},
            {"Edit1", &Edit1},   {"Label4", &Label4},         {"mem", &mem},
            {"Label5", &Label5}, {"Button1", &Button1}};
  }

  // The non-visual components. The form storage restores the inputs and placement at first
  // show and saves them at close; it is made over the storage below HKEY_CURRENT_USER and
  // over the window as the settings steps see it, and asks the latter for the components'
  // names as it is made: both are declared before it.
  CurrentUserStorage JvAppRegistryStorage1;

 private:
  MainFormSettingsWindow settingsWindow_{*this, SettingsParts()};

 public:
  settings::FormStorage JvFormStorage1;

 private:
  std::unique_ptr<FindNumberForm> findNumber_;  // made anew when opened after it was closed
};

}  // namespace app
