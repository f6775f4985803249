// Writes a registry file as a spreadsheet program saves it again (SpreadsheetCopy):
//   spreadsheet_copy PUBLICATION COPY

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/spreadsheet_copy.h"

// Exit codes: 0 when the copy is written, 1 when a file cannot be read or written, 2 for a wrong
// number of arguments.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: spreadsheet_copy PUBLICATION COPY\n");
    return 2;
  }
  // Binary mode on both streams keeps line breaks from being translated on Windows.
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "spreadsheet_copy: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string publication((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream out(argv[2], std::ios::binary);
  out << testing_support::SpreadsheetCopy(publication);
  // Closing flushes what is still buffered, so a late write failure shows in the check below.
  out.close();
  if (!out) {
    std::fprintf(stderr, "spreadsheet_copy: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
