#pragma once
// The main window: the registry file, the result file, the bindings and the execute button.

#include <string>

#include "app/controls.h"
#include "app/filename_edit.h"
#include "app/form.h"
#include "app/form_settings.h"
#include "app/registry_storage.h"
#include "settings/form_storage.h"

namespace app {

class TForm5 final : public Form {
 public:
  /// Creates the window from its design, invisible. Its inputs and placement are kept below
  /// HKEY_CURRENT_USER\`settingsRoot`; tests give a root of their own.
  explicit TForm5(const std::string& settingsRoot = settings::kDefaultRoot);
  ~TForm5() override;

  /// The conversion run with the two fields' names and the memo's lines; success shows
  /// the information box, every failure is raised to the default error handler.
  void Button1Click();

  // The controls in the window's child order, which is the tab order; each label stands
  // just before the control it names.
  Label Label6;
  Label Label2;
  FilenameEdit edSourFile;
  Label Label3;
  FilenameEdit edDestFile;
  Label Label1;
  Edit Edit1;
  Label Label4;
  Memo mem;
  Label Label5;
  Button Button1;

  // The non-visual components: the registry storage and the form storage over it, which
  // restores the inputs and placement at first show and saves them at close.
  app::RegistryStorage JvAppRegistryStorage1;

 private:
  FormSettingsWindow settingsWindow_{*this};

 public:
  settings::FormStorage JvFormStorage1;
};

}  // namespace app
