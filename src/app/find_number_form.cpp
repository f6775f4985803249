/*
 * Builds a dialog of a number field, two buttons and a read-only answer memo, and wires the
 * buttons to Find and Close. Find passes the typed numbers with the main window's current file
 * names and bindings to AnswerNumbers, and puts the description of the result, or an error's text,
 * into the memo.
 */
#include "app/find_number_form.h"

#include "app/MainFormUnit.h"
#include "app/application_rules.h"
#include "conversion/lookup/lookup_answers.h"
#include "conversion/messages/lookup_text.h"
#include "text/lines.h"
#include "tools/error.h"

namespace app {

FindNumberForm::FindNumberForm(TForm5& main) : main_(main) {
  // The window has to exist before the controls, which are created as its children. The reference
  // to the main form is kept, so that form must outlive this dialog.
  Create({.caption = "Найти номер", .clientWidth = 720, .clientHeight = 360, .owner = &main});
  Label1.Create(*this, {.caption = "Номера через запятую или точку с запятой:", .left = 8, .top = 10});
  edNumbers.Create(*this, {.bounds = {8, 34, 504, 27}});
  btnFind.Create(*this, {.caption = "Найти", .bounds = {520, 33, 92, 29}, .role = Button::Role::Default});
  btnClose.Create(*this, {.caption = "Закрыть", .bounds = {620, 33, 92, 29}, .role = Button::Role::Cancel});
  memAnswer.Create(*this, {.bounds = {8, 72, 704, 280}, .readOnly = true, .scrollBar = true});
  btnFind.onClick = [this] { Find(); };
  btnClose.onClick = [this] { Close(); };
}

// Destroys the window while the controls and this class's overrides still exist; in the base
// destructor both would already be gone.
FindNumberForm::~FindNumberForm() { Destroy(); }

void FindNumberForm::Find() {
  std::string answer;
  try {
    const std::string numbers = edNumbers.Text();
    answer = conversion::DescribeAnswers(conversion::AnswerNumbers(numbers, main_.edSourFile.FileName(),
                                                                   main_.edDestFile.FileName(), main_.BindingLines(),
                                                                   platform::RealFileSystem()));
  } catch (const tools::Error& error) {
    answer = ErrorBoxText(error.what()) + "\n";
  }
  // Splitting the text and joining it again in SetLines gives it the line breaks that the edit
  // control uses, and replaces the previous answer whole.
  memAnswer.SetLines(text::SplitLines(answer));
}

}  // namespace app
