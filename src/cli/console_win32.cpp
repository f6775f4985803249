#include <windows.h>

#include <algorithm>

#include "cli/console.h"
#include "cli/language.h"
#include "text/utf16.h"

namespace cli {
namespace {

// Writes the bytes through the handle as they are.
bool WriteAll(HANDLE out, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(out, bytes.data(), want, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A console takes the text as UTF-16; a file or pipe gets the UTF-8 bytes. False when the
// process has no such handle or not all of the text was written.
bool Write(DWORD which, std::string_view utf8) {
  const HANDLE out = ::GetStdHandle(which);  // not owned: the process's standard handle
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  if (::GetConsoleMode(out, &mode)) {
    const std::u16string wide = text::Utf8ToUtf16(utf8);
    DWORD written = 0;
    return ::WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
           written == wide.size();
  }
  return WriteAll(out, utf8);
}

}  // namespace

bool WriteOut(std::string_view utf8) { return Write(STD_OUTPUT_HANDLE, utf8); }
bool WriteErr(std::string_view utf8) { return Write(STD_ERROR_HANDLE, utf8); }

bool WriteBytesOut(std::string_view bytes) {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);  // not owned
  return out != nullptr && out != INVALID_HANDLE_VALUE && WriteAll(out, bytes);
}

bool ReadAllIn(std::string& bytes) {
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);  // not owned
  if (in == nullptr || in == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  if (::GetConsoleMode(in, &mode)) {
    // A console gives UTF-16, up to the end of input (Ctrl+Z).
    std::u16string wide;
    char16_t buffer[4096];
    DWORD read = 0;
    while (::ReadConsoleW(in, buffer, static_cast<DWORD>(std::size(buffer)), &read, nullptr) && read > 0) {
      const std::u16string_view got(buffer, read);
      const std::size_t end = got.find(u'\x1A');
      wide.append(got.substr(0, end));
      if (end != std::u16string_view::npos) break;
    }
    bytes += text::Utf16ToUtf8(wide);
    return true;
  }
  char buffer[1 << 16];
  DWORD read = 0;
  while (::ReadFile(in, buffer, sizeof buffer, &read, nullptr)) {
    if (read == 0) return true;
    bytes.append(buffer, read);
  }
  return ::GetLastError() == ERROR_BROKEN_PIPE;  // the end of a pipe
}

// The language of the user's interface, which messages follow.
Language UserLanguage() {
  return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::Russian : Language::English;
}

}  // namespace cli

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.push_back(text::Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
  }
  return cli::Main(args);
}
