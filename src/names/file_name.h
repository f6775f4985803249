#pragma once
// The rules of a file-name field: how a name is read from the field's text, how a name is
// written into it (validity and quoting), the cut at a pasted line break, and how the browse
// dialog is prepared. Texts are UTF-8; paths are Windows paths (backslash separators, drive
// colon). Existence is asked through the platform seam.

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "tools/error.h"

namespace names {

/// The error of writing an invalid name into a field: "Invalid file name - <name>".
class EComboEditError : public tools::Error {
 public:
  explicit EComboEditError(const std::string& message) : tools::Error(message) {}
};

/// The name a field's text stands for. A text naming an existing file is the name unchanged;
/// one naming an existing folder gets a backslash appended unless it ends in one. Otherwise
/// the name is the text's first word by command-line rules: leading bytes <= 0x20 (and ""
/// pairs among them) skipped, the word ending at the first byte <= 0x20 outside double
/// quotes, the quotes dropped. A text holding a double quote is never asked about, since no
/// Windows name holds one. Words of any length are read whole. Never fails.
std::string ReadFileName(std::string_view text, platform::FileSystem& fs);

/// True when the name, read as a field's text, gives a name that is not empty and holds none
/// of / " < > ? * |. Only the first word of an unquoted name with blanks is tested.
bool IsValidFileName(std::string_view name, platform::FileSystem& fs);

/// The text a field shows after the name is written into it: QuoteName(name), or empty for
/// an empty name. Throws EComboEditError when the name is not empty and not valid; the
/// field then keeps its text.
std::string WriteFileName(std::string_view name, platform::FileSystem& fs);

/// The name in double quotes when it holds a blank and does not begin with a double quote,
/// otherwise unchanged.
std::string QuoteName(std::string_view name);

/// The text up to its first line feed, or without one up to its first carriage return.
std::string CutAtLineBreak(std::string_view text);

/// How the browse dialog starts. When `valid` is false the dialog keeps the folder and the
/// name it had last time, and the other fields are empty.
struct BrowseStart {
  bool valid = false;    ///< the field's name passed the validity test
  std::string folder;    ///< initial folder; empty: keep the last one
  std::string fileName;  ///< the name box's text; empty: an empty box
};

/// Prepares the browse dialog from a field's text. The name read from the text is split
/// after its last backslash or drive colon: the folder part, separator included ("C:\",
/// "C:", "C:\TEMP\"), becomes the initial folder when it names an existing folder; the
/// whole name fills the name box when the part after it is a valid name.
BrowseStart PrepareBrowse(std::string_view text, platform::FileSystem& fs);

}  // namespace names
