// The rules of the file-name field on texts of any bytes, against properties that follow
// from them.
//
// Input: [flags] [size] [text]
//   flags: bit 0 the text is an existing file, bit 1 an existing folder, bit 2 its part up to
//   its last backslash or colon is an existing folder; the other bits are unused.
//   size: the text is repeated until it is at least size * 16 bytes long, or for 0x6D at
//   least 1 MiB. A text of a megabyte takes as long as a thousand ordinary runs, so it has a
//   value that mutations seldom make (unlike 0 and 0xFF) and no seed.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "names/file_name.h"
#include "support/memory_file_system.h"

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// True when every byte of `part` stands in `whole` in the same order.
bool IsSubsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (char c : part) {
    at = whole.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

// The first run of bytes above 0x20: the first word of a text without quotes.
std::string_view FirstRun(std::string_view text) {
  const auto begin = std::find_if_not(text.begin(), text.end(), IsBlankOrControl);
  const auto end = std::find_if(begin, text.end(), IsBlankOrControl);
  return text.substr(begin - text.begin(), end - begin);
}

bool HasInvalidCharacter(std::string_view name) { return name.find_first_of("/\"<>?*|") != std::string_view::npos; }

void CheckRead(const std::string& text, testing_support::MemoryFileSystem& fs) {
  const std::string name = names::ReadFileName(text, fs);
  const bool quoted = text.find('"') != std::string::npos;
  const platform::PathKind kind = quoted ? platform::PathKind::None : fs.Kind(text);
  if (kind == platform::PathKind::File) {
    Check(name == text, "an existing file is not read unchanged");
  } else if (kind == platform::PathKind::Folder) {
    Check(name == (text.ends_with('\\') ? text : text + '\\'),
          "an existing folder is not read with one trailing backslash");
  } else {
    Check(name.size() <= text.size(), "the first word is longer than the text");
    Check(name.find('"') == std::string::npos, "the first word holds a quote");
    Check(IsSubsequence(name, text), "the first word holds bytes not in the text in order");
    if (!quoted) Check(name == FirstRun(text), "the first word of an unquoted text is wrong");
  }

  const bool valid = names::IsValidFileName(text, fs);
  Check(valid == (!name.empty() && !HasInvalidCharacter(name)), "validity differs from the test of the name read");

  try {
    const std::string shown = names::WriteFileName(text, fs);
    Check(text.empty() || valid, "an invalid name is written");
    Check(shown == names::QuoteName(text), "the written text is not the quoted name");
    Check(shown == text || shown == '"' + text + '"', "writing changes more than quotes");
    // A name of no quotes and no control characters comes back whole from what is shown.
    const bool plain =
        std::none_of(text.begin(), text.end(), [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20; });
    testing_support::MemoryFileSystem empty;
    if (plain) {
      Check(names::ReadFileName(shown, empty) == text, "the shown name reads back otherwise");
    }
  } catch (const names::EComboEditError& e) {
    Check(!text.empty() && !valid, "a valid name is refused");
    // what() ends at the first NUL of the message.
    const std::string message = "Invalid file name - " + text;
    Check(e.what() == std::string_view(message.c_str()), "the message is not the name as passed in");
  }

  const names::BrowseStart start = names::PrepareBrowse(text, fs);
  Check(start.valid == names::IsValidFileName(name, fs), "browse validity differs");
  if (!start.valid) {
    Check(start.folder.empty() && start.fileName.empty(), "an invalid name sets up the dialog");
  }
  if (!start.folder.empty()) {
    Check(name.starts_with(start.folder), "the initial folder is not the name's folder");
    Check(start.folder.ends_with('\\') || start.folder.ends_with(':'),
          "the initial folder does not end at a separator");
    Check(name.find_first_of("\\:", start.folder.size()) == std::string::npos,
          "the initial folder is not the whole folder part");
    Check(fs.Kind(start.folder) == platform::PathKind::Folder, "the initial folder does not exist");
  }
  Check(start.fileName.empty() || start.fileName == name, "the name box holds another name");
}

void CheckCut(const std::string& text) {
  const std::string cut = names::CutAtLineBreak(text);
  Check(text.starts_with(cut), "the cut text is not a prefix");
  Check(cut.find('\n') == std::string::npos, "the cut text holds a line feed");
  const bool hasLineFeed = text.find('\n') != std::string::npos;
  if (!hasLineFeed) {
    Check(cut.find('\r') == std::string::npos, "the cut text holds a carriage return");
  }
  if (cut.size() < text.size()) {
    Check(text[cut.size()] == (hasLineFeed ? '\n' : '\r'), "the cut is not at the line break");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const unsigned flags = data[0];
  const std::size_t least = data[1] == 0x6D ? std::size_t{1} << 20 : std::size_t{data[1]} * 16;
  std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (!text.empty()) {
    const std::string piece = text;
    while (text.size() < least) text += piece;
  }

  testing_support::MemoryFileSystem fs;
  if (flags & 1u) fs.Put(text, "");
  if (flags & 2u) fs.folders.insert(text);
  const std::size_t separator = text.find_last_of("\\:");
  if ((flags & 4u) && separator != std::string::npos) {
    fs.folders.insert(text.substr(0, separator + 1));
  }

  CheckRead(text, fs);
  CheckCut(text);
  return 0;
}
