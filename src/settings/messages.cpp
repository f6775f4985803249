/*
 * Builds the error texts for failed storage operations by plain concatenation, and joins a root
 * and a key into one path.
 */
#include "settings/messages.h"

namespace settings {

std::string CreateKeyMessage(const std::string& keyPath) { return "Unable to create key '" + keyPath + "'"; }

std::string WriteKeyMessage(const std::string& keyPath) {
  return "Unable to open key \"" + std::string(kHiveName) + "\\" + keyPath + "\" for write";
}

std::string DeleteValueMessage(const std::string& keyPath, const std::string& name) {
  return "Unable to open key \"" + std::string(kHiveName) + "\\" + keyPath + "\" and access value \"" + name + "\"";
}

// This one names the key path and the value, without the hive.
std::string ReadKeyMessage(const std::string& keyPath, const std::string& name) {
  return "Unable to open key \"" + keyPath + "\\" + name + "\" for read";
}

// An empty side drops out together with the separator, so an empty root with "Form5" gives "Form5"
// without a leading backslash.
std::string KeyPath(const std::string& root, const std::string& key) {
  if (root.empty()) return key;
  if (key.empty()) return root;
  return root + "\\" + key;
}

}  // namespace settings
