/*
 * Carries the settings steps' calls straight through to the main form, its two file-name fields
 * and its memo, and answers GetScreen from the system's metrics; it keeps no copy of any state.
 * Components gives the names by which FileName and SetFileName then choose a field.
 * SwitchOffCentring and StartMaximised only set state that the form's first show uses, so they
 * must be called before it.
 */
#include "app/form_settings.h"

#include <windows.h>

#include "app/MainFormUnit.h"
#include "app/application.h"

namespace app {

std::vector<settings::Component> FormSettingsWindow::Components() {
  using settings::ComponentKind;
  return {
      {"Label6", ComponentKind::Other},        {"Label2", ComponentKind::Other},
      {"edSourFile", ComponentKind::FileNameField}, {"Label3", ComponentKind::Other},
      {"edDestFile", ComponentKind::FileNameField}, {"Label1", ComponentKind::Other},
      {"Edit1", ComponentKind::Other},         {"Label4", ComponentKind::Other},
      {"mem", ComponentKind::Memo},            {"Label5", ComponentKind::Other},
      {"Button1", ComponentKind::Other},
  };
}

settings::Placement FormSettingsWindow::GetPlacement() {
  WINDOWPLACEMENT wp{};
  // GetWindowPlacement needs the structure's size here beforehand and fails without it.
  wp.length = sizeof wp;
  ::GetWindowPlacement(form_.hwnd(), &wp);
  return {wp.flags,
          wp.showCmd,
          {wp.ptMinPosition.x, wp.ptMinPosition.y},
          {wp.ptMaxPosition.x, wp.ptMaxPosition.y},
          {wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
           wp.rcNormalPosition.bottom}};
}

void FormSettingsWindow::SetPlacement(const settings::Placement& p) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  wp.flags = p.flags;
  wp.showCmd = p.showCmd;
  wp.ptMinPosition = {p.minPosition.x, p.minPosition.y};
  wp.ptMaxPosition = {p.maxPosition.x, p.maxPosition.y};
  // Passed both ways unconverted: for an ordinary top-level window this rectangle is in workspace
  // coordinates, not screen coordinates.
  wp.rcNormalPosition = {p.normal.left, p.normal.top, p.normal.right, p.normal.bottom};
  ::SetWindowPlacement(form_.hwnd(), &wp);
}

bool FormSettingsWindow::ApplicationMinimised() { return ::IsIconic(form_.hwnd()) != FALSE; }

// Posted, not sent: the call returns at once, and the application's window gets the command from
// the message loop.
void FormSettingsWindow::PostMinimise() {
  ::PostMessageW(TheApplication().handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void FormSettingsWindow::SwitchOffCentring() { form_.position = Form::Position::Designed; }

void FormSettingsWindow::StartMaximised() { form_.StartMaximised(); }

settings::Screen FormSettingsWindow::GetScreen() {
  return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
          ::GetSystemMetrics(SM_CXSIZEFRAME), ::GetSystemMetrics(SM_CYSIZEFRAME), WindowDpi(nullptr)};
}

FilenameEdit& FormSettingsWindow::Field(const std::string& name) {
  // The comparison is exact and case-sensitive; a name other than "edSourFile" gives edDestFile.
  return name == "edSourFile" ? form_.edSourFile : form_.edDestFile;
}

std::string FormSettingsWindow::FileName(const std::string& field) {
  return Field(field).FileName();
}

void FormSettingsWindow::SetFileName(const std::string& field, const std::string& name) {
  Field(field).SetFileName(name);
}

// The name is ignored, as Components lists a single memo, "mem".
std::vector<std::string> FormSettingsWindow::Lines(const std::string& /*memo*/) {
  return form_.mem.Lines();
}

void FormSettingsWindow::SetLines(const std::string& /*memo*/,
                                  const std::vector<std::string>& lines) {
  form_.mem.SetLines(lines);
}

}  // namespace app
