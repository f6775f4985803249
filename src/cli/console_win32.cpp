#include <windows.h>

#include "cli/console.h"
#include "text/utf16.h"

namespace cli {
namespace {

// A console takes the text as UTF-16; a file or pipe gets the UTF-8 bytes.
void Write(DWORD which, std::string_view utf8) {
  const HANDLE out = ::GetStdHandle(which);  // not owned: the process's standard handle
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  if (::GetConsoleMode(out, &mode)) {
    const std::u16string wide = text::Utf8ToUtf16(utf8);
    DWORD written = 0;
    ::WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  while (!utf8.empty()) {
    DWORD written = 0;
    if (!::WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    utf8.remove_prefix(written);
  }
}

}  // namespace

void WriteOut(std::string_view utf8) { Write(STD_OUTPUT_HANDLE, utf8); }
void WriteErr(std::string_view utf8) { Write(STD_ERROR_HANDLE, utf8); }

}  // namespace cli

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.push_back(text::Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
  }
  return cli::Main(args);
}
