#pragma once
// The value storage the settings steps read and write: named values in keys below a root
// key, as HKEY_CURRENT_USER holds them. The Windows program's implementation is
// app::CurrentUserStorage; tests use testing_support::MemoryStorage.

#include <cstdint>
#include <optional>
#include <string>

namespace settings {

/// The root key below HKEY_CURRENT_USER that holds the window's settings.
inline constexpr const char* kDefaultRoot = "Software\\Korvell\\Talvex\\Dunmere";

/// Value types, numbered as Windows numbers them (REG_*).
namespace value_type {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kSz = 1;
inline constexpr std::uint32_t kExpandSz = 2;
inline constexpr std::uint32_t kBinary = 3;
inline constexpr std::uint32_t kDword = 4;
inline constexpr std::uint32_t kMultiSz = 7;
inline constexpr std::uint32_t kQword = 11;
}  // namespace value_type

/// A value as Windows keeps it: its type and its bytes (a REG_SZ is UTF-16LE with its
/// terminating null character, a REG_DWORD four bytes little-endian).
struct RawValue {
  std::uint32_t type = value_type::kNone;
  std::string bytes;

  bool operator==(const RawValue&) const = default;
};

/// Keys are paths below the root, their parts joined by "\" ("Form5\mem_Lines"). Failures
/// raise tools::Error with the message of settings/messages.h.
class Storage {
 public:
  virtual ~Storage() = default;

  /// True when the key exists, also when it cannot be opened.
  virtual bool KeyExists(const std::string& key) = 0;

  /// True when the key holds a value of that name. Raises "Unable to open key ... for read"
  /// when the key exists but cannot be opened.
  virtual bool ValueExists(const std::string& key, const std::string& name) = 0;

  /// The value with its type; empty when it (or its key) does not exist or cannot be read.
  /// Never raises.
  virtual std::optional<RawValue> Read(const std::string& key, const std::string& name) = 0;

  /// Writes a value, creating the key and its missing parents first. Raises "Unable to
  /// create key ..." or "Unable to open key ... for write".
  virtual void Write(const std::string& key, const std::string& name, const RawValue& value) = 0;

  /// Deletes a value. Raises "Unable to open key ... and access value ...".
  virtual void DeleteValue(const std::string& key, const std::string& name) = 0;
};

}  // namespace settings
