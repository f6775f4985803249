#include "cli/bindings_file.h"

#include "conversion/record/trim.h"
#include "text/cp1251.h"
#include "text/lines.h"
#include "text/utf16.h"
#include "text/utf8.h"

namespace cli {
namespace {

// UTF-16 behind its byte-order mark, in the order the mark shows; an odd last byte is a
// character cut short, read as an unpaired surrogate is.
std::string Utf16Text(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2 + 1);
  for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
  }
  if (bytes.size() % 2 != 0) units.push_back(u'\xD800');
  return text::Utf16ToUtf8(units);
}

// The file's text in UTF-8.
std::string Utf8Text(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return Utf16Text(bytes, false);
  if (bytes.starts_with("\xFE\xFF")) return Utf16Text(bytes, true);
  if (!text::IsValidUtf8(bytes)) return text::Cp1251ToUtf8(bytes);
  if (bytes.starts_with(text::kByteOrderMark)) bytes.remove_prefix(text::kByteOrderMark.size());
  return std::string(bytes);
}

}  // namespace

BindingsFile ReadBindingsFile(std::string_view bytes) {
  BindingsFile file;
  file.lines = text::SplitLines(Utf8Text(bytes));
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    std::string& line = file.lines[i];
    const std::string_view text = conversion::TrimControls(line);
    if (text.starts_with('#')) {
      line.clear();
    } else if (!text.empty() && text.find('=') == std::string_view::npos) {
      file.withoutEquals.push_back(i + 1);
    }
  }
  return file;
}

}  // namespace cli
