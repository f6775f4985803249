#pragma once
// A registry saved again by a spreadsheet program, for tests and for trying by hand.

#include <string>
#include <string_view>

namespace testing_support {

/// The registry text `publication` (";"-separated, its header first) as a spreadsheet
/// program writes it back after opening it: the header as it is; in each record a field
/// that holds a quote or a ";" put in quotes with its quotes doubled, and a field of digits
/// alone written as a number, without its leading zeros ("0" for zeros alone). A record
/// with more fields than the header holds the extra ";" in its region (the sixth field),
/// as a cell of the sheet would. Every line ends in CR LF, the last one too.
std::string SpreadsheetCopy(std::string_view publication);

}  // namespace testing_support
