#pragma once
// What defconv --operators prints.

#include <string>
#include <vector>

#include "conversion/bindings/operator_list.h"

namespace cli {

/// One line per entry, its records and its name (the spelling of most records), in the
/// list's order; under an entry of several spellings, each of them with its records. In a
/// registry with an ИНН field, a line per taxpayer number with its records heads its
/// entries. Counts are right-aligned. UTF-8.
std::string FormatOperatorList(const conversion::OperatorList& list);

/// A bindings file to edit: a line NAME= for each entry, in the list's order; in a registry
/// with an ИНН field, per taxpayer number a comment line naming its spellings and a line
/// "ИНН <digits>=" (NAME= lines for the records without a number that can be bound).
struct BindingsTemplate {
  std::string text;                     ///< UTF-8
  std::vector<std::string> unbindable;  ///< names holding "=", left out: no line binds them
};

BindingsTemplate MakeBindingsTemplate(const conversion::OperatorList& list);

}  // namespace cli
