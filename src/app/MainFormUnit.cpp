/*
 * Lays out the main window and runs a conversion from what its controls hold. The constructor
 * makes the window, then the controls in it, and ties the window's show, close and destroy events
 * to the form storage. A click on the button reads both file names and the bindings, hands them to
 * the run with a callback that can put a question to the user, and reports the summary in a
 * message box. The number search has a dialog of its own, made on demand.
 */
#include "app/MainFormUnit.h"

#include "app/application.h"
#include "conversion/bindings/binding_lines.h"
#include "conversion/messages/changes_text.h"
#include "conversion/messages/success_message.h"
#include "conversion/run.h"

namespace app {
namespace {

constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace

TForm5::TForm5(const std::string& settingsRoot)
    : JvAppRegistryStorage1(settingsRoot),
      JvFormStorage1(JvAppRegistryStorage1, settingsWindow_,
                     [](const tools::Error& error) { TheApplication().ShowError(error.what()); }) {
  // Comes before the controls, since each of them is created as a child of this window.
  Create({.caption = "ООО \"КОРВЕЛЛ\" - Программа для обработки диапазонов номеров телефонов",
          .clientWidth = 693,
          .clientHeight = 371,
          .minOuterHeight = 409});
  Label6.Create(*this, {.caption = "Версия программы от 16.05.2016",
                        .left = 24,
                        .top = 8,
                        .font = {.height = 24, .bold = true, .color = kGreen}});
  Label2.Create(*this, {.caption = "2. Укажите этот файл здесь:", .left = 8, .top = 87});
  edSourFile.Create(*this, {.text = "\"C:\\TEMP\\Kody_DEF-9kh.csv\"", .bounds = {226, 84, 417, 27}});
  Label3.Create(*this, {.caption = "3. Укажите файл-результат:", .left = 8, .top = 127});
  edDestFile.Create(*this, {.text = "C:\\ZORB\\INI\\DEFCodes.set", .bounds = {227, 124, 416, 27}});
  // Step 1 stands above steps 2 and 3 on the screen (top 50 against 87 and 127) yet is created
  // after them; sorting these calls by position would change the tab order.
  Label1.Create(*this, {.caption = "1.  Скачайте файл ", .left = 8, .top = 50});
  Edit1.Create(*this, {.text = "http://www.rossvyaz.ru/docs/articles/Kody_DEF-9kh.csv",
                       .bounds = {160, 47, 483, 27},
                       .readOnly = true});
  Label4.Create(*this, {.caption = "4. Укажите привязки имени сотового оператора к ID "
                                   "сервис-провайдера:",
                        .left = 8,
                        .top = 167});
  mem.Create(*this, {.lines = {"ОАО \"Вымпел-Коммуникации\"=890983449", "ОАО \"МегаФон\"=453315258",
                               "ОАО \"Мобильные ТелеСистемы\"=540792152"},
                     .bounds = {24, 189, 664, 107},
                     .anchorRight = true});
  Label5.Create(*this, {.caption = "Все остальные операторы сотовой связи не попадут в "
                                   "результирующий файл",
                        .left = 32,
                        .top = 295,
                        .font = {.height = 11, .color = kBlue}});
  Button1.Create(*this, {.caption = "ВЫПОЛНИТЬ", .bounds = {232, 319, 265, 41}, .font = {.height = 16, .bold = true}});
  Button1.onClick = [this] { Button1Click(); };
  AddCommand("Найти номер…", {{.key = VK_F3}, {.key = 'F', .ctrl = true}}, [this] { FindNumber(); });
  onShow = [this] { JvFormStorage1.Shown(); };
  // The answer is true whatever the form storage did, so its return value cannot veto the close.
  onCloseQuery = [this] {
    JvFormStorage1.CloseQuery(true);
    return true;
  };
  onDestroy = [this] { JvFormStorage1.Destroyed(); };
}

TForm5::~TForm5() { Destroy(); }

void TForm5::Button1Click() {
  const std::string source = edSourFile.FileName();
  const std::string result = edDestFile.FileName();
  // Encoded before the run: a line that the code page cannot hold throws here, and no conversion
  // is begun.
  const std::vector<std::string> bindings = BindingLines();
  // A replacement that takes many of a provider's numbers, or a file that is no result,
  // waits for the user's word; No leaves everything as it was.
  const auto consent = [&](const conversion::Changes& changes) {
    std::string question =
        conversion::ConsentQuestion(changes, result, text::Language::Russian, conversion::ChangeStyle::Box);
    // Needs a question that is not empty, as pop_back on an empty string is undefined.
    question.pop_back();  // the line break of its last line
    return TheApplication().Ask(question, "Внимание!");
  };
  // The callback refers to this method's locals, so it must not be kept beyond the click. An empty
  // summary ends the click without a box.
  const std::optional<conversion::Summary> summary = conversion::RunConversion(source, result, bindings, consent);
  if (!summary) return;
  // A result that lacks what was bound says so, with the warning icon; it is written all the same.
  TheApplication().MessageBox(conversion::SuccessMessage(summary->findings, summary->changes, summary->kept),
                              "Внимание!", summary->findings.empty() ? BoxIcon::Information : BoxIcon::Warning);
}

std::vector<std::string> TForm5::BindingLines() const {
  // The index counts from 0 and the user's lines from 1: index 0 is worded "строке 1 привязок".
  return conversion::EncodeBindingLines(mem.Lines(),
                                        [](std::size_t i) { return "строке " + std::to_string(i + 1) + " привязок"; });
}

void TForm5::FindNumber() {
  // Null both before the first use and after the dialog was closed, so the object of a closed
  // dialog is replaced here, while an open one is kept and shown again.
  if (findNumberForm() == nullptr) findNumber_ = std::make_unique<FindNumberForm>(*this);
  findNumber_->Show(SW_SHOW);
  ::SetActiveWindow(findNumber_->hwnd());
}

}  // namespace app
