#pragma once
// A value storage in memory, with faults to inject, for tests of the settings steps. It keeps
// values as HKEY_CURRENT_USER does (settings::RawValue) and fails with the same messages.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "settings/storage.h"

namespace testing_support {

class MemoryStorage final : public settings::Storage {
 public:
  /// `root` only fills the messages.
  explicit MemoryStorage(std::string root = settings::kDefaultRoot) : root_(std::move(root)) {}

  /// The keys below the root by path ("Form5\mem_Lines"), each with its values by name.
  std::map<std::string, std::map<std::string, settings::RawValue>> keys;

  bool refuseCreate = false;         ///< a missing key cannot be created
  bool refuseWrite = false;          ///< no value can be set
  bool refuseDelete = false;         ///< no value can be deleted
  std::set<std::string> unreadable;  ///< keys that exist but cannot be opened

  /// "key\name" of every value written, in order.
  std::vector<std::string> writes;

  /// Creates a key and its missing parents.
  void CreateKey(const std::string& key);
  /// Puts a value in, creating its key and the key's parents.
  void Put(const std::string& key, const std::string& name, settings::RawValue value);
  /// The value, or empty.
  std::optional<settings::RawValue> Get(const std::string& key, const std::string& name) const;

  bool KeyExists(const std::string& key) override;
  bool ValueExists(const std::string& key, const std::string& name) override;
  std::optional<settings::RawValue> Read(const std::string& key, const std::string& name) override;
  void Write(const std::string& key, const std::string& name, const settings::RawValue& value) override;
  /// Fails like HKEY_CURRENT_USER also when the value is not there.
  void DeleteValue(const std::string& key, const std::string& name) override;

 private:
  std::string root_;
};

}  // namespace testing_support
