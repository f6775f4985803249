#pragma once
// The dialog "Найти номер": which range, operator and provider ID each number typed has by
// the registry and the bindings the main window holds now, and what the result file says.

#include <string>
#include <vector>

#include "app/control_kinds.h"
#include "app/form.h"

namespace app {

class TForm5;

class FindNumberForm final : public Form {
 public:
  /// Creates the dialog, invisible, owned by the main window, whose fields and memo each
  /// search reads.
  explicit FindNumberForm(TForm5& main);
  ~FindNumberForm() override;

  /// The click on "Найти": the answer for the numbers of the field, from the registry, the
  /// result file and the bindings as the main window holds them now. Nothing is written and
  /// nothing of the main window changes; a registry or a binding that cannot be read gives
  /// the error box's text as the answer.
  void Find();

  // The controls in the window's child order, which is its tab order.
  Label Label1;
  Edit edNumbers;
  Button btnFind;
  Button btnClose;
  Memo memAnswer;

 private:
  TForm5& main_;
};

}  // namespace app
