#pragma once
// The settings' value storage below HKEY_CURRENT_USER.

#include <string>

#include "settings/storage.h"

namespace app {

/// Keys below HKEY_CURRENT_USER\<root>. Every access opens the key, reads or writes one value
/// and closes the key again.
class CurrentUserStorage final : public settings::Storage {
 public:
  /// `root` is a key path below HKEY_CURRENT_USER; tests give one of their own.
  explicit CurrentUserStorage(std::string root = settings::kDefaultRoot) : root_(std::move(root)) {}

  bool KeyExists(const std::string& key) override;
  bool ValueExists(const std::string& key, const std::string& name) override;
  std::optional<settings::RawValue> Read(const std::string& key, const std::string& name) override;
  void Write(const std::string& key, const std::string& name, const settings::RawValue& value) override;
  void DeleteValue(const std::string& key, const std::string& name) override;

 private:
  std::string root_;
};

}  // namespace app
