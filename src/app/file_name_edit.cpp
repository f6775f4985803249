/*
 * Runs a single-line edit that holds a browse button as its own child window. Text comes in by
 * typing, from the dialog, from a drop or through SetFileName, and the names functions convert
 * between the shown text and the file name. Because the button lies inside the edit, work on the
 * edit is followed by work on the button: Rescale and WM_SIZE place it again, WM_PAINT draws it
 * again. Browse keeps its last folder and name in the object as the start of the next dialog.
 */
#include "app/file_name_edit.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <vector>

#include "app/form.h"
#include "names/file_name.h"
#include "platform/platform.h"
#include "platform/win32_scoped.h"
#include "platform/win32_text.h"

namespace app {
namespace {

constexpr int kButtonWidth = 21;            // designed, at 96 dpi
constexpr DWORD kDialogBufferSize = 32768;  // characters of the longest name the dialog gives

bool SystemOpenDialog(OPENFILENAMEW& dialog) { return ::GetOpenFileNameW(&dialog) != 0; }

// A push button face with a sheet of paper on it, its top right corner folded.
void DrawBrowseFace(const DRAWITEMSTRUCT& item) {
  RECT face = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  ::DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  const int w = face.right - face.left, h = face.bottom - face.top;
  // A face of 21 by 23 pixels gives 21 / 12 = 1, so the sheet is 7 by 9 and starts 7 pixels in
  // from the left and top. The lower bound of 1 keeps the sheet visible on a face under 12 pixels.
  const int unit = std::max(1, std::min(w, h) / 12);
  const int sheetW = 7 * unit, sheetH = 9 * unit, fold = 3 * unit;
  const int x = face.left + (w - sheetW) / 2 + (pushed ? 1 : 0);
  const int y = face.top + (h - sheetH) / 2 + (pushed ? 1 : 0);
  const POINT outline[] = {
      {x, y}, {x + sheetW - fold, y}, {x + sheetW, y + fold}, {x + sheetW, y + sheetH}, {x, y + sheetH}};
  platform::ScopedSelect pen(item.hDC, ::GetStockObject(BLACK_PEN));
  platform::ScopedSelect brush(item.hDC, ::GetStockObject(WHITE_BRUSH));
  ::Polygon(item.hDC, outline, 5);
  const POINT corner[] = {{x + sheetW - fold, y}, {x + sheetW - fold, y + fold}, {x + sheetW, y + fold}};
  ::Polyline(item.hDC, corner, 3);
}

}  // namespace

void FileNameEdit::Create(Form& parent, const CreateArgs& args) {
  // Replaces whatever was assigned before, so another dialog function has to be put in after
  // Create.
  showOpenDialog = &SystemOpenDialog;
  CreateChild(parent,
              {WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES},
              args.text, args.bounds, args.font);
  button_.Create(*this, &DrawBrowseFace);
  button_.onClick = [this] { Browse(); };
  ::SendMessageW(hwnd(), EM_SETLIMITTEXT, 0, 0);  // names of any length
  // The Rescale inside CreateChild ran before the button existed and could not place it. This
  // second one finds font and rectangle unchanged and has only the button left to do.
  Rescale(parent);
  // The result is kept, not checked: the field works without suggestions too.
  autoComplete_ = ::SHAutoComplete(hwnd(), SHACF_FILESYSTEM);
}

std::string FileNameEdit::FileName() const { return names::ReadFileName(Text(), platform::RealFileSystem()); }

void FileNameEdit::SetFileName(const std::string& name) {
  SetText(names::WriteFileName(name, platform::RealFileSystem()));
}

void FileNameEdit::Browse() {
  const names::BrowseStart start = names::PrepareBrowse(Text(), platform::RealFileSystem());
  // An invalid text leaves the remembered folder and name as they were. A valid one without a
  // folder changes only the name.
  if (start.valid) {
    if (!start.folder.empty()) dialogFolder_ = platform::Wide(start.folder);
    dialogFileName_ = platform::Wide(start.fileName);
  }
  std::vector<wchar_t> file(kDialogBufferSize, L'\0');
  // The strict comparison leaves room for at least one terminating null. A longer name is not
  // passed on, and the dialog starts with an empty one.
  if (dialogFileName_.size() < file.size()) {
    std::copy(dialogFileName_.begin(), dialogFileName_.end(), file.begin());
  }
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  // The top-level window is the owner, so the whole form is disabled while the dialog is open, not
  // just this field.
  dialog.hwndOwner = ::GetAncestor(hwnd(), GA_ROOT);
  // The list of pairs must end with two nulls; the second is the literal's own terminator.
  dialog.lpstrFilter = L"All files (*.*)\0*.*\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kDialogBufferSize;
  dialog.lpstrInitialDir = dialogFolder_.empty() ? nullptr : dialogFolder_.c_str();
  dialog.lpstrTitle = L"Browse";
  dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING;
  bool accepted = false;
  {
    platform::ScopedCriticalErrorsOff quiet;
    accepted = showOpenDialog(dialog);
  }
  ::SetFocus(hwnd());
  if (accepted) {
    const std::wstring chosen(file.data());
    // The field shows the name quoted, while the memory below keeps the plain path that the dialog
    // can take back.
    SetText(names::QuoteName(platform::Narrow(chosen)));
    dialogFileName_ = chosen;
    const std::size_t slash = chosen.find_last_of(L'\\');
    // The backslash stays in the folder: C:\a.txt gives "C:\", whereas "C:" would mean the drive's
    // current directory.
    if (slash != std::wstring::npos) dialogFolder_ = chosen.substr(0, slash + 1);
  }
  // The field is entered other than by a click: its whole text is selected, either way.
  ::SendMessageW(hwnd(), EM_SETSEL, 0, -1);
}

void FileNameEdit::Rescale(const Form& form) {
  // The base goes first: PlaceButton measures the edit at its new size and sets the margins after
  // the font.
  Control::Rescale(form);
  buttonWidth_ = form.Scale(kButtonWidth);
  PlaceButton();
}

void FileNameEdit::PlaceButton() {
  // True while CreateChild is still making the edit, when sizing messages and the first Rescale
  // arrive before there is a button.
  if (button_.hwnd() == nullptr) return;
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  ::SetWindowPos(button_.hwnd(), nullptr, client.right - buttonWidth_, 0, buttonWidth_, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // The text stays clear of the button; a font change resets the margins, so this follows it.
  ::SendMessageW(hwnd(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(0, buttonWidth_ + 2));
}

LRESULT FileNameEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSKEYDOWN: return OnSysKeyDown(wParam, lParam);
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_PAINT: return OnPaint(wParam, lParam);
    case WM_SIZE: return OnSize(wParam, lParam);
    default: return Default(message, wParam, lParam);
  }
}

LRESULT FileNameEdit::OnSysKeyDown(WPARAM wParam, LPARAM lParam) {
  // Alt+Down arrives as a system key. Other Alt combinations, such as Alt+F4, must reach the
  // default handling to keep working.
  if (wParam != VK_DOWN) return Default(WM_SYSKEYDOWN, wParam, lParam);
  Browse();
  return 0;
}

// The first of the dropped files, as a write of FileName.
void FileNameEdit::OnDropFiles(HDROP drop) {
  // Takes over the drop handle at once, so the early return and an exception from SetFileName both
  // give it up.
  platform::ScopedDrop owned(drop);
  if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0) return;
  const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
  std::wstring name(length + 1, L'\0');
  // The length asked for excludes the null, hence the buffer of length + 1; resizing to the count
  // copied drops that null again.
  name.resize(::DragQueryFileW(drop, 0, name.data(), length + 1));
  SetFileName(platform::Narrow(name));
}

LRESULT FileNameEdit::OnPaint(WPARAM wParam, LPARAM lParam) {
  // The edit class paints with its parent's clipping (CS_PARENTDC), so a repaint of the text
  // covers the button as well; the button is drawn again over it.
  const LRESULT result = Default(WM_PAINT, wParam, lParam);
  if (button_.hwnd() != nullptr) {
    ::RedrawWindow(button_.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  return result;
}

LRESULT FileNameEdit::OnSize(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Default(WM_SIZE, wParam, lParam);
  PlaceButton();
  return result;
}

void FileNameEdit::OnCommand(WORD code) {
  if (code != EN_CHANGE) return;
  const std::string text = Text();
  const std::string cut = names::CutAtLineBreak(text);
  // SetText raises EN_CHANGE again and re-enters this method. The text then equals its own cut,
  // which ends the recursion, so the comparison must stay.
  if (cut != text) SetText(cut);
}

}  // namespace app
