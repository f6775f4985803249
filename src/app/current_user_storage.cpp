/*
 * Reads and writes single registry values for the settings. KeyPath joins the root and the key,
 * OpenKey hands back the raw status, and each method decides what a failure means: Read gives
 * nullopt, Write and DeleteValue throw tools::Error, and the existence checks tell a missing key
 * from one that cannot be opened. No handle or value is kept between calls.
 */
#include "app/current_user_storage.h"

#include <windows.h>

#include "platform/win32_scoped.h"
#include "platform/win32_text.h"
#include "settings/messages.h"
#include "tools/error.h"

namespace app {
namespace {

bool IsMissing(LONG status) { return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND; }

// Opens a key below HKEY_CURRENT_USER; the status of RegOpenKeyExW.
LONG OpenKey(const std::string& path, REGSAM access, platform::ScopedKey& key) {
  HKEY h = nullptr;
  const LONG status = ::RegOpenKeyExW(HKEY_CURRENT_USER, platform::Wide(path).c_str(), 0, access, &h);
  key.reset(status == ERROR_SUCCESS ? h : nullptr);
  return status;
}

}  // namespace

bool CurrentUserStorage::KeyExists(const std::string& key) {
  platform::ScopedKey k;
  // Only a missing key gives false. One that exists but refuses access counts as existing.
  return !IsMissing(OpenKey(settings::KeyPath(root_, key), KEY_READ, k));
}

bool CurrentUserStorage::ValueExists(const std::string& key, const std::string& name) {
  const std::string path = settings::KeyPath(root_, key);
  platform::ScopedKey k;
  const LONG status = OpenKey(path, KEY_QUERY_VALUE, k);
  if (IsMissing(status)) return false;
  // A key that is there but cannot be opened is an error, not a "no": the value's existence is
  // unknown.
  if (status != ERROR_SUCCESS) throw tools::Error(settings::ReadKeyMessage(path, name));
  // With null for type, data and size the call only tells whether the value is there.
  const LONG query = ::RegQueryValueExW(k.get(), platform::Wide(name).c_str(), nullptr, nullptr, nullptr, nullptr);
  return query == ERROR_SUCCESS || query == ERROR_MORE_DATA;
}

std::optional<settings::RawValue> CurrentUserStorage::Read(const std::string& key, const std::string& name) {
  platform::ScopedKey k;
  if (OpenKey(settings::KeyPath(root_, key), KEY_QUERY_VALUE, k) != ERROR_SUCCESS) return std::nullopt;
  const std::wstring wideName = platform::Wide(name);
  settings::RawValue value;
  DWORD type = 0, size = 0;
  // A null data pointer asks for the size alone.
  LONG status = ::RegQueryValueExW(k.get(), wideName.c_str(), nullptr, &type, nullptr, &size);
  // The value may grow between the size query and the read; then its new size is asked again.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    // If the value grew from 10 to 20 bytes since the size was asked, the read below fails with
    // ERROR_MORE_DATA and leaves 20 in size; the next round makes room for 20 and reads again.
    value.bytes.resize(size);
    status = ::RegQueryValueExW(k.get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.bytes.data()),
                                &size);
    if (status == ERROR_SUCCESS) {
      // Cuts the buffer to what was really read, since the value may also have shrunk. The bytes
      // stay raw, with any terminating null that was stored.
      value.bytes.resize(size);
      value.type = type;
      return value;
    }
  }
  return std::nullopt;
}

void CurrentUserStorage::Write(const std::string& key, const std::string& name, const settings::RawValue& value) {
  const std::string path = settings::KeyPath(root_, key);
  platform::ScopedKey k;
  const LONG status = OpenKey(path, KEY_SET_VALUE, k);
  // Creation is tried only for a missing key; a refused one is reported as a write error.
  // RegCreateKeyExW also creates the missing keys along the path, so one call is enough for a
  // nested path.
  if (IsMissing(status)) {
    HKEY h = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, platform::Wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &h, nullptr) != ERROR_SUCCESS) {
      throw tools::Error(settings::CreateKeyMessage(path));
    }
    k.reset(h);
  } else if (status != ERROR_SUCCESS) {
    throw tools::Error(settings::WriteKeyMessage(path));
  }
  // Type and bytes go in unchanged, so a caller writing a string value has to include its
  // terminating null in the bytes.
  if (::RegSetValueExW(k.get(), platform::Wide(name).c_str(), 0, value.type,
                       reinterpret_cast<const BYTE*>(value.bytes.data()),
                       static_cast<DWORD>(value.bytes.size())) != ERROR_SUCCESS) {
    throw tools::Error(settings::WriteKeyMessage(path));
  }
}

void CurrentUserStorage::DeleteValue(const std::string& key, const std::string& name) {
  const std::string path = settings::KeyPath(root_, key);
  platform::ScopedKey k;
  // A missing key or value throws like any other failure, so a caller for whom absence is fine has
  // to check ValueExists first.
  if (OpenKey(path, KEY_SET_VALUE, k) != ERROR_SUCCESS ||
      ::RegDeleteValueW(k.get(), platform::Wide(name).c_str()) != ERROR_SUCCESS) {
    throw tools::Error(settings::DeleteValueMessage(path, name));
  }
}

}  // namespace app
