#pragma once
// A temporary folder of a test's own, removed with everything in it at the end.

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  /// The folder's full path, UTF-8.
  const std::string& path() const { return path_; }

  /// The full path of a name inside the folder, UTF-8.
  std::string File(std::string_view name) const;

  /// Writes a file of the folder (replacing it) and returns its full path.
  std::string Write(std::string_view name, std::string_view bytes) const;

  /// The bytes of a file of the folder; empty when it cannot be read.
  std::string Read(std::string_view name) const;

  bool Exists(std::string_view name) const;

  /// The names of the folder's entries, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

}  // namespace testing_support
