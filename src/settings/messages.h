#pragma once
// The messages of a storage's failures, the same for every storage. `keyPath` is the key's
// full path below the hive, such as Software\Korvell\Talvex\Dunmere\Form5.

#include <string>

namespace settings {

/// The hive every key lies in, as the messages name it.
inline constexpr const char* kHiveName = "HKEY_CURRENT_USER";

/// A missing key could not be created: "Unable to create key '<path>'".
std::string CreateKeyMessage(const std::string& keyPath);

/// A key could not be opened for writing, or a value not set in it.
std::string WriteKeyMessage(const std::string& keyPath);

/// A value could not be deleted.
std::string DeleteValueMessage(const std::string& keyPath, const std::string& name);

/// An existing key could not be opened to test for a value.
std::string ReadKeyMessage(const std::string& keyPath, const std::string& name);

/// The full path of a key below the root.
std::string KeyPath(const std::string& root, const std::string& key);

}  // namespace settings
