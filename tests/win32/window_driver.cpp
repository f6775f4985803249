// Drives DefCodes.exe from outside, as a user would, through window messages:
//
//   window_driver e2e DEFCODES_EXE WORKDIR
//       the end-to-end test of the window: a conversion through the window, checked by the
//       success box, the result file's bytes and what the screen shows, then a click with a
//       missing source, checked by the error box; the program must end with exit code 0.
//   window_driver run DEFCODES_EXE SOURCE RESULT SHOTDIR [BINDING...]
//       converts SOURCE into RESULT with the given bindings, by default the design's three
//       (the sample's operators); saves run-window.bmp
//       (the filled window) and run-success.bmp (with its box) in SHOTDIR; prints the box.
//   window_driver shot DEFCODES_EXE FILE
//       saves the window as it first opens as a BMP file.
//   window_driver shot-find DEFCODES_EXE FILE WORKDIR
//       saves the dialog "Найти номер" as a BMP file, with its answer for three numbers in a
//       small registry of today's shape and a result file made with another ID, both
//       written into WORKDIR.
//
// Paths may be Unix paths under Wine; each is taken as a full Windows path first. Every input
// the driver relies on is set, whatever values the window starts with.

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "names/file_name.h"
#include "platform/win32_text.h"
#include "support/reference_conversion.h"
#include "support/registry_text.h"
#include "win32/driven_program.h"
#include "win32/screen_capture.h"

namespace {

using namespace window_driver;
using platform::Narrow;
using platform::Wide;
using testing_support::Cp1251;

constexpr char kCaption[] = "ООО \"КОРВЕЛЛ\" - Программа для обработки диапазонов номеров телефонов";
constexpr char kSaved[] = "Данные сохранены в указанный файл!";
constexpr char kSavedCaption[] = "Внимание!";
constexpr char kTitle[] = "Defcodes";  // the application title, from DefCodes.exe

// The window's design values, set again in case stored ones took their place.
const std::vector<std::string> kSampleBindings = {
    "ОАО \"Вымпел-Коммуникации\"=890983449",
    "ОАО \"МегаФон\"=453315258",
    "ОАО \"Мобильные ТелеСистемы\"=540792152",
};

void Print(const std::string& utf8) { std::fputws(Wide(utf8).c_str(), stdout); }

std::wstring FullPath(const wchar_t* path) {
  const DWORD size = ::GetFullPathNameW(path, 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  full.resize(::GetFullPathNameW(path, size, full.data(), nullptr));
  if (full.empty()) throw DriverError("cannot take the full path of " + Narrow(path));
  return full;
}

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw DriverError("cannot write " + Narrow(path));
}

// A file name as the field shows it after it was written there: quoted when it holds a blank.
std::wstring FieldText(const std::wstring& name) { return Wide(names::QuoteName(Narrow(name))); }

std::wstring MemoText(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : "\r\n") + line;
  return Wide(joined);
}

// The names of a folder's entries, sorted.
std::vector<std::wstring> FileNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

void Fill(const MainWindow& main, const std::wstring& source, const std::wstring& result,
          const std::vector<std::string>& bindings) {
  SetText(main.source, FieldText(source));
  SetText(main.result, FieldText(result));
  SetText(main.memo, MemoText(bindings));
}

RECT WindowRect(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r;
}

// The bottom row of the memo's frame, without its corners; the label below touches it.
RECT MemoBottomEdge(HWND memo) {
  const RECT r = WindowRect(memo);
  return {r.left + 2, r.bottom - 1, r.right - 2, r.bottom};
}

// True when every pixel of a one-pixel-high area of the screen has the same colour.
bool IsOneColour(const RECT& row) {
  const std::vector<unsigned char> pixels = ReadSettledScreen(row);
  const auto end = pixels.begin() + 3 * (row.right - row.left);  // the rest is padding
  for (auto pixel = pixels.begin(); pixel != end; pixel += 3) {
    if (!std::equal(pixel, pixel + 3, pixels.begin())) return false;
  }
  return true;
}

// The counts of a run of checks, printed as they go.
class Checks {
 public:
  void Expect(bool ok, const std::string& what, const std::string& detail = "") {
    const std::string why = ok || detail.empty() ? "" : ": " + detail;
    Print((ok ? "[       OK ] " : "[  FAILED  ] ") + what + why + "\n");
    ++(ok ? passed_ : failed_);
  }

  void ExpectText(const std::wstring& got, const std::string& expected, const std::string& what) {
    Expect(got == Wide(expected), what, "\"" + Narrow(got) + "\", expected \"" + expected + "\"");
  }

  /// Prints the closing line; the exit code.
  int Finish() const {
    Print(std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed\n");
    return failed_ == 0 ? 0 : 1;
  }

 private:
  int passed_ = 0;
  int failed_ = 0;
};

// A control's text that shows something.
bool Shown(const std::wstring& text) { return !text.empty(); }

// The focused window of the thread that owns `window`.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// The dialog "Найти номер" over the window after the conversions: F3, Ctrl+F and the system
// menu's item open it; numbers typed and Enter give the answer, which says where the result
// file is out of date; Escape and "Закрыть" close it; nothing of the main window changes.
void FindNumbers(DrivenProgram& program, const MainWindow& main, const std::wstring& resultFile,
                 const std::wstring& missing, Checks& checks) {
  // The result holds МегаФон's ranges under 453315258; the memo now gives it another ID.
  const std::wstring memo = MemoText({"ОАО \"МегаФон\"=1"});
  SetText(main.memo, memo);
  const std::wstring source = Text(main.source), result = Text(main.result);
  const std::string resultBytes = ReadBytes(resultFile);
  const auto mainUnchanged = [&](const std::string& what) {
    checks.Expect(Text(main.source) == source && Text(main.result) == result && Text(main.memo) == memo &&
                      ReadBytes(resultFile) == resultBytes,
                  what + " leaves the main window's fields and the result file as they were");
  };

  PostKey(main.memo, VK_F3);
  FindNumberDialog dialog = program.WaitFindNumber(main.form);
  program.WaitForeground(dialog.dialog);
  checks.ExpectText(Text(dialog.dialog), "Найти номер", "F3 opens the dialog \"Найти номер\" in the foreground");
  checks.Expect(FocusOf(dialog.dialog) == dialog.numbers, "the dialog opens with the focus in the field");
  checks.Expect((::GetWindowLongW(dialog.find, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
                "\"Найти\" is the dialog's default button");
  const std::wstring typed = L"+7 900 100-00-00, 8 800 555 35 35, abc";
  Type(dialog.numbers, typed);
  program.WaitText(dialog.numbers, "the numbers typed", [&](const std::wstring& text) { return text == typed; });
  PostKey(dialog.numbers, VK_RETURN);
  checks.ExpectText(program.WaitText(dialog.answer, "the answer", Shown),
                    "+79001000000\r\n"
                    "реестр: 900 1000000-1099999, ОАО \"МегаФон\", г. Москва\r\n"
                    "привязки: ID 1, сохраняет привязка «ОАО \"МегаФон\"=1»\r\n"
                    "файл-результат: ID 453315258, строка 1\r\n"
                    "не совпадает с привязками: ВЫПОЛНИТЬ запишет ID 1 вместо ID 453315258\r\n"
                    "\r\n"
                    "+78005553535\r\n"
                    "не мобильный номер (не DEF): код 800\r\n"
                    "\r\n"
                    "abc\r\n"
                    "отклонён: «a» — не цифра",
                    "typed numbers and Enter give the answer, the stale result file said");
  mainUnchanged("finding numbers");
  PostKey(dialog.numbers, VK_ESCAPE);
  program.WaitGone(dialog.dialog, "the dialog, on Escape,");
  checks.Expect(true, "Escape closes the dialog");

  program.PressKeys(main.form, {VK_CONTROL, 'F'});
  dialog = program.WaitFindNumber(main.form);
  checks.Expect(Text(dialog.numbers).empty() && Text(dialog.answer).empty(), "Ctrl+F opens the dialog afresh");
  Click(dialog.close);
  program.WaitGone(dialog.dialog, "the dialog, on its button \"Закрыть\",");
  checks.Expect(true, "\"Закрыть\" closes the dialog");

  // The system menu by the keyboard: Alt+Space opens it on its first item, Up goes round to
  // its last, "Найти номер…", and Enter chooses it.
  program.PressKeys(main.form, {VK_MENU, VK_SPACE});
  program.WaitIdle(main.form);
  program.PressKeys(main.form, {VK_UP});
  program.PressKeys(main.form, {VK_RETURN});
  dialog = program.WaitFindNumber(main.form);
  checks.Expect(true, "the system menu's last item opens the dialog");
  // A registry that cannot be read: the answer is what the error box would say.
  SetText(main.source, FieldText(missing));
  SetText(dialog.numbers, L"9001000000");
  Click(dialog.find);
  checks.ExpectText(program.WaitText(dialog.answer, "the answer", Shown), "Файл не найден: " + Narrow(missing) + ".",
                    "a registry that cannot be read gives the error box's text as the answer");
  checks.Expect(!program.ShowsMessageBox(), "a registry that cannot be read shows no box");
  SetText(main.source, source);
  PostKey(dialog.numbers, VK_ESCAPE);
  program.WaitGone(dialog.dialog, "the dialog, on Escape,");
}

void EndToEnd(const std::wstring& exe, const std::wstring& folder, Checks& checks) {
  ::CreateDirectoryW(folder.c_str(), nullptr);
  // Blanks and Cyrillic in the names: the fields quote them, the run gets them unquoted.
  const std::wstring source = folder + L"\\Kody DEF-9kh реестр.csv";
  const std::wstring result = folder + L"\\DEFCodes.set";
  const std::wstring backup = result + L".bak";
  const std::wstring missing = folder + L"\\нет такого файла.csv";
  const std::string registry = testing_support::RegistryText(
      {Cp1251("900;1000000;1099999;100000;ОАО \"МегаФон\";г. Москва"),
       Cp1251("901;2000000;2099999;100000;ОАО \"Мобильные ТелеСистемы\";Тверская область"),
       Cp1251("902;0;999999;1000000;ОАО \"Вымпел-Коммуникации\";Омская область"),
       Cp1251("903;5000000;5099999;100000;ОАО \"МегаФон\";Краснодарский край")},
      4100);
  // Typed in the memo as Unicode; a name matches whatever its letter case.
  const std::vector<std::string> bindings = {"ОАО \"МегаФон\"=453315258", "оао \"вымпел-коммуникации\"=890983449"};
  std::vector<std::string> bindingBytes;
  for (const std::string& line : bindings) bindingBytes.push_back(Cp1251(line));
  const testing_support::ReferenceOutcome expected = testing_support::ReferenceConvert(registry, bindingBytes);
  if (!expected.error.empty()) throw DriverError("the test's registry fails: " + expected.error);
  // The old result, of the first binding alone: the new one adds the other's line.
  const testing_support::ReferenceOutcome old = testing_support::ReferenceConvert(registry, {bindingBytes[0]});
  WriteBytes(source, registry);
  WriteBytes(result, old.result);
  ::DeleteFileW(backup.c_str());
  ::DeleteFileW(missing.c_str());

  DrivenProgram program(exe, folder);
  const MainWindow main = program.WaitMainWindow();
  checks.ExpectText(Text(main.form), kCaption, "the main window's caption");
  program.WaitIdle(main.form);
  checks.Expect(IsOneColour(MemoBottomEdge(main.memo)), "the label under the memo leaves the memo's frame whole");

  Fill(main, source, result, bindings);
  // The browse buttons as drawn now, to be compared once the click has moved the focus and
  // the box has come and gone.
  program.WaitIdle(main.form);
  const RECT browse[] = {WindowRect(::GetWindow(main.source, GW_CHILD)),
                         WindowRect(::GetWindow(main.result, GW_CHILD))};
  const std::vector<unsigned char> browseBefore[] = {ReadSettledScreen(browse[0]), ReadSettledScreen(browse[1])};
  Click(main.button);
  MessageBoxView box = program.WaitMessageBox();
  checks.ExpectText(box.caption, kSavedCaption, "the success box's caption");
  checks.ExpectText(
      box.text,
      std::string(kSaved) +
          "\nПо сравнению с прежним файлом:\nID 890983449: добавлено номеров: 1 000 000, убрано номеров: 0"
          "\nПрежний файл сохранён как DEFCodes.set.bak",
      "the success box's text, with the changes against the old result and the backup it is kept as");
  checks.Expect(box.buttons == 1, "the success box has one button", std::to_string(box.buttons) + " buttons");
  program.Press(box);
  program.WaitEnabled(main.form);
  checks.Expect(ReadBytes(result) == expected.result, "the result file holds the bound records",
                "its bytes differ from the reference conversion's");
  checks.Expect(ReadBytes(backup) == old.result, "the old result is kept as DEFCodes.set.bak");
  program.WaitIdle(main.form);
  checks.Expect(ReadSettledScreen(browse[0]) == browseBefore[0] && ReadSettledScreen(browse[1]) == browseBefore[1],
                "the browse buttons are still drawn after the run");

  // A source that does not exist: the error box, then the window as it was.
  SetText(main.source, FieldText(missing));
  Click(main.button);
  box = program.WaitMessageBox();
  checks.ExpectText(box.caption, kTitle, "the error box's caption");
  // The message ends in a letter, so the box appends a full stop.
  checks.ExpectText(box.text, "Файл не найден: " + Narrow(missing) + ".", "the error box's text");
  checks.Expect(box.buttons == 1, "the error box has one button", std::to_string(box.buttons) + " buttons");
  program.Press(box);
  program.WaitEnabled(main.form);
  checks.Expect(ReadBytes(result) == expected.result, "a failed run leaves the result file as it was");
  checks.Expect(Text(main.source) == FieldText(missing) && Text(main.result) == FieldText(result) &&
                    Text(main.memo) == MemoText(bindings),
                "a failed run leaves the fields and the memo as they were");

  // A run that takes all of a provider's numbers asks first, No the default: No leaves the
  // old file byte for byte and no other file, Yes replaces it and shows the success box.
  SetText(main.source, FieldText(source));
  SetText(main.memo, MemoText({bindings[0]}));
  const std::string lost = "ID 890983449: убрано номеров: 1 000 000";
  const std::string holder = "    к ОАО \"Вымпел-Коммуникации\", без привязки: 1 000 000";
  for (const int answer : {IDNO, IDYES}) {
    Click(main.button);
    box = program.WaitMessageBox();
    checks.ExpectText(box.caption, kSavedCaption, "the question's caption");
    checks.ExpectText(box.text,
                      "Новый файл отнимает номера у сервис-провайдеров:\n" + lost + " из 1 000 000\n" + holder +
                          "\nЗаменить прежний файл?",
                      "the question's text");
    checks.Expect(box.buttons == 2, "the question has two buttons", std::to_string(box.buttons) + " buttons");
    const auto style = [&](int id) { return ::GetWindowLongW(::GetDlgItem(box.box, id), GWL_STYLE) & BS_TYPEMASK; };
    checks.Expect(style(IDNO) == BS_DEFPUSHBUTTON && style(IDYES) == BS_PUSHBUTTON, "No is the question's default");
    program.Press(box, answer);
    if (answer == IDNO) {
      program.WaitEnabled(main.form);
      checks.Expect(ReadBytes(result) == expected.result, "No leaves the old result byte for byte");
      checks.Expect(ReadBytes(backup) == old.result, "No leaves the backup as it was");
      checks.Expect(FileNames(folder) ==
                        std::vector<std::wstring>{L"DEFCodes.set", L"DEFCodes.set.bak", L"Kody DEF-9kh реестр.csv"},
                    "No leaves no other file");
      continue;
    }
    box = program.WaitMessageBox();
    checks.ExpectText(box.text,
                      std::string(kSaved) + "\nПо сравнению с прежним файлом:\nID 890983449: добавлено номеров: 0, " +
                          lost.substr(lost.find("убрано")) + "\n" + holder +
                          "\nПрежний файл сохранён как DEFCodes.set.bak",
                      "Yes replaces the old result and shows the success box");
    program.Press(box);
    program.WaitEnabled(main.form);
    checks.Expect(ReadBytes(result) == old.result, "Yes writes the new result");
    checks.Expect(ReadBytes(backup) == expected.result, "Yes keeps the result it replaced as DEFCodes.set.bak");
  }

  FindNumbers(program, main, result, missing, checks);

  const DWORD exitCode = program.Close(main.form);
  checks.Expect(exitCode == 0, "closing the window ends the program with exit code 0",
                "exit code " + std::to_string(exitCode));
}

int Run(const std::wstring& exe, const std::wstring& source, const std::wstring& result, const std::wstring& shotFolder,
        const std::vector<std::string>& bindings) {
  DrivenProgram program(exe, L"");
  const MainWindow main = program.WaitMainWindow();
  Fill(main, source, result, bindings);
  program.WaitIdle(main.form);
  SaveScreenArea(WindowRect(main.form), shotFolder + L"\\run-window.bmp");
  Click(main.button);
  const MessageBoxView box = program.WaitMessageBox();
  program.WaitIdle(box.box);
  RECT both{};
  const RECT form = WindowRect(main.form), shown = WindowRect(box.box);
  ::UnionRect(&both, &form, &shown);
  SaveScreenArea(both, shotFolder + L"\\run-success.bmp");
  Print(Narrow(box.caption) + ": " + Narrow(box.text) + "\n");
  program.Press(box);
  const DWORD exitCode = program.Close(main.form);
  if (exitCode != 0) Print("the program ended with exit code " + std::to_string(exitCode) + "\n");
  return box.caption == Wide(kSavedCaption) && exitCode == 0 ? 0 : 1;
}

int Shot(const std::wstring& exe, const std::wstring& file) {
  DrivenProgram program(exe, L"");
  const MainWindow main = program.WaitMainWindow();
  program.WaitIdle(main.form);
  SaveScreenArea(WindowRect(main.form), file);
  const DWORD exitCode = program.Close(main.form);
  if (exitCode != 0) Print("the program ended with exit code " + std::to_string(exitCode) + "\n");
  return exitCode == 0 ? 0 : 1;
}

// The dialog with its answer for three numbers, in a registry of today's shape whose range of
// МТС the result file gives to another ID.
int ShotFind(const std::wstring& exe, const std::wstring& file, const std::wstring& folder) {
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring source = folder + L"\\DEF-9xx.csv";
  const std::wstring result = folder + L"\\DEFCodes.set";
  WriteBytes(source, testing_support::TodayRegistryText(
                         {"902;1100000;1199999;100000;ПАО \"МЕГАФОН\";Астраханская обл.;Астраханская обл.;7812014560",
                          "912;3400000;3599999;200000;ПАО \"МТС\";Оренбургская обл.;Оренбургская обл.;7740000076"}));
  WriteBytes(result, Cp1251("902;1100000;1199999;100000;ПАО \"МЕГАФОН\";Астраханская обл.;453315258\r\n"
                            "912;3400000;3599999;200000;ПАО \"МТС\";Оренбургская обл.;890983449\r\n"));
  DrivenProgram program(exe, L"");
  const MainWindow main = program.WaitMainWindow();
  Fill(main, source, result, {"ПАО \"МЕГАФОН\"=453315258", "ИНН 7740000076=540792152"});
  PostKey(main.memo, VK_F3);
  const FindNumberDialog dialog = program.WaitFindNumber(main.form);
  const std::wstring typed = L"+7 (912) 345-67-89, 8 800 555 35 35, abc";
  Type(dialog.numbers, typed);
  program.WaitText(dialog.numbers, "the numbers typed", [&](const std::wstring& text) { return text == typed; });
  PostKey(dialog.numbers, VK_RETURN);
  program.WaitText(dialog.answer, "the answer", Shown);
  program.WaitForeground(dialog.dialog);
  program.WaitIdle(dialog.dialog);
  SaveScreenArea(WindowRect(dialog.dialog), file);
  const DWORD exitCode = program.Close(main.form);
  if (exitCode != 0) Print("the program ended with exit code " + std::to_string(exitCode) + "\n");
  return exitCode == 0 ? 0 : 1;
}

int Usage() {
  Print(
      "usage: window_driver e2e DEFCODES_EXE WORKDIR\n"
      "       window_driver run DEFCODES_EXE SOURCE RESULT SHOTDIR [BINDING...]\n"
      "       window_driver shot DEFCODES_EXE FILE\n"
      "       window_driver shot-find DEFCODES_EXE FILE WORKDIR\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Wide output: UTF-8 bytes to a file or pipe, Unicode to a console.
  _setmode(_fileno(stdout), _O_U8TEXT);
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.size() < 2) return Usage();
  const std::wstring& mode = args[0];
  Checks checks;
  try {
    const std::wstring exe = FullPath(args[1].c_str());
    if (mode == L"e2e" && args.size() == 3) {
      EndToEnd(exe, FullPath(args[2].c_str()), checks);
      return checks.Finish();
    }
    if (mode == L"run" && args.size() >= 5) {
      std::vector<std::string> bindings;
      for (std::size_t i = 5; i < args.size(); ++i) bindings.push_back(Narrow(args[i]));
      return Run(exe, FullPath(args[2].c_str()), FullPath(args[3].c_str()), FullPath(args[4].c_str()),
                 bindings.empty() ? kSampleBindings : bindings);
    }
    if (mode == L"shot" && args.size() == 3) return Shot(exe, FullPath(args[2].c_str()));
    if (mode == L"shot-find" && args.size() == 4) {
      return ShotFind(exe, FullPath(args[2].c_str()), FullPath(args[3].c_str()));
    }
    return Usage();
  } catch (const std::exception& e) {
    if (mode != L"e2e") {
      Print(std::string("window_driver: ") + e.what() + "\n");
      return 1;
    }
    checks.Expect(false, e.what());
    return checks.Finish();
  }
}
