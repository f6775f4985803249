#pragma once
// A key of a test's own below HKEY_CURRENT_USER, so that tests never touch a user's settings.

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/win32_scoped.h"
#include "platform/win32_text.h"
#include "settings/storage.h"

namespace testing_support {

// A key of this test's own, HKEY_CURRENT_USER\Software\defcodes-tests\<process id>, removed
// with everything below it at the end.
class CurrentUserTestKey {
 public:
  CurrentUserTestKey() : path_("Software\\defcodes-tests\\" + std::to_string(::GetCurrentProcessId())) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, platform::Wide(path_).c_str());
  }
  CurrentUserTestKey(const CurrentUserTestKey&) = delete;
  CurrentUserTestKey& operator=(const CurrentUserTestKey&) = delete;
  ~CurrentUserTestKey() {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, platform::Wide(path_).c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\defcodes-tests");  // fails while others use it
  }

  const std::string& path() const { return path_; }

  /// Opens (creating) a key below the root; `options` such as REG_OPTION_VOLATILE.
  platform::ScopedKey Create(const std::string& key, DWORD options = REG_OPTION_NON_VOLATILE) const {
    HKEY h = nullptr;
    const std::string full = key.empty() ? path_ : path_ + "\\" + key;
    EXPECT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, platform::Wide(full).c_str(), 0, nullptr, options, KEY_ALL_ACCESS,
                                nullptr, &h, nullptr),
              ERROR_SUCCESS)
        << full;
    return platform::ScopedKey(h);
  }

  /// Sets a raw value below the root with the system's own call.
  void Set(const std::string& key, const std::string& name, DWORD type, const std::string& bytes) const {
    const platform::ScopedKey k = Create(key);
    ASSERT_EQ(::RegSetValueExW(k.get(), platform::Wide(name).c_str(), 0, type,
                               reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }

  /// A value below the root as the system's own call reads it; type REG_NONE when absent.
  settings::RawValue Get(const std::string& key, const std::string& name) const {
    settings::RawValue value;
    HKEY h = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, platform::Wide(path_ + "\\" + key).c_str(), 0, KEY_QUERY_VALUE, &h) !=
        ERROR_SUCCESS) {
      return value;
    }
    const platform::ScopedKey k(h);
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(k.get(), platform::Wide(name).c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return value;
    }
    value.bytes.resize(size);
    ::RegQueryValueExW(k.get(), platform::Wide(name).c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(value.bytes.data()), &size);
    value.type = type;
    return value;
  }

  /// The names and types of a key's values.
  std::map<std::string, DWORD> Values(const std::string& key) const {
    std::map<std::string, DWORD> values;
    HKEY h = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, platform::Wide(path_ + "\\" + key).c_str(), 0, KEY_QUERY_VALUE, &h) !=
        ERROR_SUCCESS) {
      return values;
    }
    const platform::ScopedKey k(h);
    for (DWORD i = 0;; ++i) {
      wchar_t name[256];
      DWORD length = 256, type = 0;
      if (::RegEnumValueW(k.get(), i, name, &length, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) break;
      values.emplace(platform::Narrow(name, length), type);
    }
    return values;
  }

 private:
  std::string path_;
};

}  // namespace testing_support
