#include <unistd.h>

#include <cerrno>

#include "cli/console.h"

namespace cli {
namespace {

void WriteAll(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void WriteOut(std::string_view utf8) { WriteAll(STDOUT_FILENO, utf8); }
void WriteErr(std::string_view utf8) { WriteAll(STDERR_FILENO, utf8); }

}  // namespace cli

int main(int argc, char** argv) {
  return cli::Main(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
