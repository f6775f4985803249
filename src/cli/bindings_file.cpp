#include "cli/bindings_file.h"

#include "text/cp1251.h"
#include "text/lines.h"
#include "text/utf8.h"

namespace cli {

std::vector<std::string> BindingFileLines(std::string_view bytes) {
  std::string utf8;
  if (text::IsValidUtf8(bytes)) {
    if (bytes.starts_with(text::kByteOrderMark)) bytes.remove_prefix(text::kByteOrderMark.size());
    utf8 = bytes;
  } else {
    utf8 = text::Cp1251ToUtf8(bytes);
  }
  return text::SplitLines(utf8);
}

}  // namespace cli
