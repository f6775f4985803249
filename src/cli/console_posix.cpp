/*
 * Passes bytes unconverted between the program and the POSIX standard streams, and takes the
 * user's language from the environment.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli/console.h"
#include "cli/language.h"

namespace cli {
namespace {

bool WriteAll(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure too, so the loop cannot spin without progress.
    if (n <= 0) return false;
    // A write may take only part: if 4 of 10 bytes went out, the last 6 go round again.
    s.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteOut(std::string_view utf8) { return WriteAll(STDOUT_FILENO, utf8); }
bool WriteErr(std::string_view utf8) { return WriteAll(STDERR_FILENO, utf8); }
bool WriteBytesOut(std::string_view bytes) { return WriteAll(STDOUT_FILENO, bytes); }

bool ReadAllIn(std::string& bytes) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // Appends to what the caller passed in; after a failed read the earlier chunks stay there.
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// The locale variables in the order they decide the language of messages.
Language UserLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable set to an empty string is passed over like an unset one.
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageOfLocale(value);
  }
  return Language::English;
}

}  // namespace cli

// With argc 0 there is no program name to skip, and the range is empty.
int main(int argc, char** argv) { return cli::Main(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)); }
