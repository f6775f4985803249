/*
 * Turns the text of a file-name field into a name and back. ReadFileName is the base: it asks the
 * file system about a text without quotes and otherwise falls back to FirstWord. IsValidFileName
 * judges what that reading yields, WriteFileName applies this test before quoting, and
 * PrepareBrowse uses both to split a name into folder and file. No state is kept between calls.
 */
#include "names/file_name.h"

namespace names {

namespace {

// Blanks and control characters: every byte of UTF-8 outside ASCII is above this.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The first word of a text by command-line rules; quotes are dropped, so it holds none.
std::string FirstWord(std::string_view text) {
  std::size_t pos = 0;
  for (;;) {
    while (pos < text.size() && IsBlankOrControl(text[pos])) ++pos;
    // Skipping the pair keeps `"" abc` from yielding an empty word; `pos` never passes the size,
    // so substr cannot throw.
    if (text.substr(pos, 2) != "\"\"") break;
    pos += 2;
  }
  // The word is copied a stretch between quotes at a time.
  std::string word;
  // A quote only toggles this flag and may stand inside a word: `a"b c"d e` gives `ab cd`.
  bool quoted = false;
  std::size_t from = pos;
  for (; pos < text.size(); ++pos) {
    if (text[pos] == '"') {
      word.append(text.substr(from, pos - from));
      from = pos + 1;
      quoted = !quoted;
    } else if (!quoted && IsBlankOrControl(text[pos])) {
      break;
    }
  }
  // Adds the stretch after the last quote; an unclosed quote runs to the end of the text.
  word.append(text.substr(from, pos - from));
  return word;
}

}  // namespace

std::string ReadFileName(std::string_view text, platform::FileSystem& fs) {
  if (text.find('"') == std::string_view::npos) {
    std::string path(text);
    switch (fs.Kind(path)) {
      case platform::PathKind::File: return path;
      case platform::PathKind::Folder:
        if (!path.ends_with('\\')) path += '\\';
        return path;
      case platform::PathKind::None: break;
    }
  }
  return FirstWord(text);
}

bool IsValidFileName(std::string_view name, platform::FileSystem& fs) {
  const std::string plain = ReadFileName(name, fs);
  return !plain.empty() && plain.find_first_of("/\"<>?*|") == std::string::npos;
}

std::string WriteFileName(std::string_view name, platform::FileSystem& fs) {
  if (!name.empty() && !IsValidFileName(name, fs)) {
    throw EComboEditError("Invalid file name - " + std::string(name));
  }
  return QuoteName(name);
}

std::string QuoteName(std::string_view name) {
  if (name.find(' ') != std::string_view::npos && !name.starts_with('"')) {
    return '"' + std::string(name) + '"';
  }
  return std::string(name);
}

std::string CutAtLineBreak(std::string_view text) {
  std::size_t cut = text.find('\n');
  if (cut == std::string_view::npos) cut = text.find('\r');
  // With no break `cut` is npos, so substr returns the whole text.
  return std::string(text.substr(0, cut));
}

BrowseStart PrepareBrowse(std::string_view text, platform::FileSystem& fs) {
  BrowseStart start;
  const std::string name = ReadFileName(text, fs);
  start.valid = IsValidFileName(name, fs);
  if (!start.valid) return start;
  const std::size_t separator = name.find_last_of("\\:");
  // For `C:\TEMP\a.txt` the separator is at 7, so the folder part is the first 8 characters.
  const std::size_t folderLength = separator == std::string::npos ? 0 : separator + 1;
  std::string folder = name.substr(0, folderLength);
  if (!folder.empty() && fs.Kind(folder) == platform::PathKind::Folder) {
    start.folder = std::move(folder);
  }
  if (IsValidFileName(std::string_view(name).substr(folderLength), fs)) start.fileName = name;
  return start;
}

}  // namespace names
