/*
 * Serves the settings steps from the form and a table of named controls handed over at
 * construction. Placement, minimising and start-up state go to the form, while Components turns
 * the table into names and kinds. File names and memo lines are reached through Find, which looks
 * the name up anew on each call and checks that its entry holds the wanted wrapper type. The table
 * holds bare pointers, so the controls must outlive the calls made here.
 */
#include "app/main_form_settings_window.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "app/application.h"
#include "app/control_kinds.h"
#include "app/file_name_edit.h"
#include "app/form.h"

namespace app {
namespace {

// The kind follows from the pointer type the entry was stored with: one stored as Control* is
// Other, whatever control it points to.
settings::ComponentKind KindOf(const SettingsPart& part) {
  if (std::holds_alternative<FileNameEdit*>(part.control)) return settings::ComponentKind::FileNameField;
  if (std::holds_alternative<Memo*>(part.control)) return settings::ComponentKind::Memo;
  return settings::ComponentKind::Other;
}

// The control of that name and wrapper; `what` names the kind in the refusal.
template <class Wrapper>
Wrapper& Find(const std::vector<SettingsPart>& parts, const std::string& name, const char* what) {
  for (const SettingsPart& part : parts) {
    if (part.name != name) continue;
    // The pointer is dereferenced unchecked, so an entry must not be null.
    if (Wrapper* const* control = std::get_if<Wrapper*>(&part.control)) return **control;
    // The first entry of that name decides: if its kind is wrong the search ends in the refusal,
    // even if a later entry has the same name.
    break;
  }
  throw std::logic_error(std::string("The main window has no ") + what + " \"" + name + "\"");
}

}  // namespace

std::vector<settings::Component> MainFormSettingsWindow::Components() {
  std::vector<settings::Component> components;
  for (const SettingsPart& part : parts_) components.push_back({std::string(part.name), KindOf(part)});
  return components;
}

settings::Placement MainFormSettingsWindow::GetPlacement() {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  ::GetWindowPlacement(form_.hwnd(), &wp);
  return {wp.flags,
          wp.showCmd,
          {wp.ptMinPosition.x, wp.ptMinPosition.y},
          {wp.ptMaxPosition.x, wp.ptMaxPosition.y},
          {wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right, wp.rcNormalPosition.bottom}};
}

void MainFormSettingsWindow::SetPlacement(const settings::Placement& p) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  wp.flags = p.flags;
  wp.showCmd = p.showCmd;
  wp.ptMinPosition = {p.minPosition.x, p.minPosition.y};
  wp.ptMaxPosition = {p.maxPosition.x, p.maxPosition.y};
  wp.rcNormalPosition = {p.normal.left, p.normal.top, p.normal.right, p.normal.bottom};
  ::SetWindowPlacement(form_.hwnd(), &wp);
}

bool MainFormSettingsWindow::ApplicationMinimised() { return ::IsIconic(form_.hwnd()) != FALSE; }

// The message goes to the application's window, while ApplicationMinimised looks at the form's;
// being posted, it is handled later, from the message loop.
void MainFormSettingsWindow::PostMinimise() {
  ::PostMessageW(TheApplication().handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void MainFormSettingsWindow::SwitchOffCentring() { form_.position = Form::Position::Designed; }

void MainFormSettingsWindow::StartMaximised() { form_.StartMaximised(); }

// The metrics describe the primary screen, and the null window makes WindowDpi give the system's
// dpi, not the form's.
settings::Screen MainFormSettingsWindow::GetScreen() {
  return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), ::GetSystemMetrics(SM_CXSIZEFRAME),
          ::GetSystemMetrics(SM_CYSIZEFRAME), WindowDpi(nullptr)};
}

FileNameEdit& MainFormSettingsWindow::FileNameField(const std::string& name) const {
  return Find<FileNameEdit>(parts_, name, "file-name field");
}

Memo& MainFormSettingsWindow::MemoNamed(const std::string& name) const { return Find<Memo>(parts_, name, "memo"); }

std::string MainFormSettingsWindow::FileName(const std::string& field) { return FileNameField(field).FileName(); }

void MainFormSettingsWindow::SetFileName(const std::string& field, const std::string& name) {
  FileNameField(field).SetFileName(name);
}

std::vector<std::string> MainFormSettingsWindow::Lines(const std::string& memo) { return MemoNamed(memo).Lines(); }

void MainFormSettingsWindow::SetLines(const std::string& memo, const std::vector<std::string>& lines) {
  MemoNamed(memo).SetLines(lines);
}

}  // namespace app
