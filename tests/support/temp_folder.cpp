/*
 * Gives a test its own folder under the system's temporary directory, made in the constructor and
 * removed with its contents in the destructor. The path is kept as UTF-8 text and turned into a
 * filesystem path at each use.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// Paths go through u8string so that non-ASCII names survive on every platform.
fs::path FromUtf8(std::string_view s) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(s.data()), s.size()));
}

std::string ToUtf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace

TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (;;) {
    const fs::path candidate = fs::temp_directory_path() / ("defcodes-test-" + std::to_string(random()));
    // create_directory returns false when the folder already exists, so a name that is taken leads
    // to another draw; other failures throw.
    if (fs::create_directory(candidate)) {
      path_ = ToUtf8(candidate);
      return;
    }
  }
}

TempFolder::~TempFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(FromUtf8(path_), ignored);
}

// `name` must be relative, since joining an absolute path would discard the folder.
std::string TempFolder::File(std::string_view name) const { return ToUtf8(FromUtf8(path_) / FromUtf8(name)); }

std::string TempFolder::Write(std::string_view name, std::string_view bytes) const {
  const std::string file = File(name);
  std::ofstream out(FromUtf8(file), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string TempFolder::Read(std::string_view name) const {
  std::ifstream in(FromUtf8(File(name)), std::ios::binary);
  std::ostringstream bytes;
  // A file that is empty or cannot be opened gives an empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempFolder::Exists(std::string_view name) const {
  std::error_code ignored;
  return fs::exists(FromUtf8(File(name)), ignored);
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(FromUtf8(path_))) {
    names.push_back(ToUtf8(entry.path().filename()));
  }
  // Directory iteration has no specified order, so sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support
