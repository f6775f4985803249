// Runs a fuzz target's LLVMFuzzerTestOneInput once on each file named, and on each file in
// each folder named (names beginning with "." left out), naming each input before it runs as
// libFuzzer does, then prints how many inputs ran. A broken property aborts the program; a
// missing file or folder is an error too. DEFCODES_SCAN naming a path the processor lacks skips
// the replay.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "simd/path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// The file's bytes in a block of exactly their size, as libFuzzer hands an input over, so
// AddressSanitizer reports a read past the end.
void RunOne(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(fs::file_size(file));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
    std::exit(2);
  }
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
    return 2;
  }
  // A path the processor lacks would run as another: the replay says so and stops.
  if (const std::optional<simd::Path> forced = simd::ForcedPath(); forced && *forced > simd::WidestPath()) {
    std::printf("DEFCODES_SCAN=%s names a path this processor lacks\n", std::string(simd::PathName(*forced)).c_str());
    return 0;
  }
  std::size_t ran = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path arg = argv[i];
    std::vector<fs::path> files;
    if (fs::is_directory(arg)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(arg)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
          files.push_back(entry.path());
        }
      }
      std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(arg)) {
      files.push_back(arg);
    } else {
      std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
      return 2;
    }
    for (const fs::path& file : files) {
      std::fprintf(stderr, "Running: %s\n", file.string().c_str());
      RunOne(file);
      ++ran;
    }
  }
  std::printf("%zu inputs run\n", ran);
  return 0;
}
