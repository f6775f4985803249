/*
 * Keeps keys and their values in nested maps and turns the test's refusal flags into the errors a
 * settings storage reports. Put and Get reach the maps directly, so a test can prepare and inspect
 * even a key marked unreadable, while the other value calls honour the flags.
 */
#include "support/memory_storage.h"

#include "settings/messages.h"
#include "tools/error.h"

namespace testing_support {

void MemoryStorage::CreateKey(const std::string& key) {
  for (std::size_t at = key.find('\\'); at != std::string::npos; at = key.find('\\', at + 1)) {
    // Indexing creates each missing parent and leaves existing ones alone: for "a\b\c" the loop
    // adds "a" and "a\b", and the line after it the full key.
    keys[key.substr(0, at)];
  }
  keys[key];
}

void MemoryStorage::Put(const std::string& key, const std::string& name, settings::RawValue value) {
  CreateKey(key);
  keys[key][name] = std::move(value);
}

std::optional<settings::RawValue> MemoryStorage::Get(const std::string& key, const std::string& name) const {
  const auto k = keys.find(key);
  if (k == keys.end()) return std::nullopt;
  const auto v = k->second.find(name);
  if (v == k->second.end()) return std::nullopt;
  return v->second;
}

bool MemoryStorage::KeyExists(const std::string& key) { return keys.count(key) != 0; }

bool MemoryStorage::ValueExists(const std::string& key, const std::string& name) {
  if (!KeyExists(key)) return false;
  // An unreadable key throws here, whereas Read returns nothing for it.
  if (unreadable.count(key)) throw tools::Error(settings::ReadKeyMessage(settings::KeyPath(root_, key), name));
  return Get(key, name).has_value();
}

std::optional<settings::RawValue> MemoryStorage::Read(const std::string& key, const std::string& name) {
  if (unreadable.count(key)) return std::nullopt;
  return Get(key, name);
}

void MemoryStorage::Write(const std::string& key, const std::string& name, const settings::RawValue& value) {
  const std::string path = settings::KeyPath(root_, key);
  if (!KeyExists(key)) {
    if (refuseCreate) throw tools::Error(settings::CreateKeyMessage(path));
    CreateKey(key);
  }
  // Checked after the key is created, so a refused write can leave a new, empty key behind. Only
  // successful writes are recorded.
  if (refuseWrite || unreadable.count(key)) throw tools::Error(settings::WriteKeyMessage(path));
  keys[key][name] = value;
  writes.push_back(key + "\\" + name);
}

void MemoryStorage::DeleteValue(const std::string& key, const std::string& name) {
  const auto k = keys.find(key);
  // The erase stands last so that a refusal short-circuits it and the value stays. Erasing nothing
  // counts as a failure too.
  if (refuseDelete || unreadable.count(key) || k == keys.end() || k->second.erase(name) == 0) {
    throw tools::Error(settings::DeleteValueMessage(settings::KeyPath(root_, key), name));
  }
}

}  // namespace testing_support
