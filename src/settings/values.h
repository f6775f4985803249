#pragma once
// The reading rules of stored values, the same for every storage, and the two kinds of value
// the steps write. Texts are UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/storage.h"

namespace settings {

/// A REG_DWORD value.
RawValue NumberValue(std::uint32_t number);

/// A REG_SZ value: the text in UTF-16LE with its terminating null character.
RawValue TextValue(std::string_view text);

/// The number a value holds: the low 32 bits of a REG_DWORD, REG_QWORD or REG_BINARY value of
/// at most 8 bytes, or a REG_SZ or REG_EXPAND_SZ text that is a decimal integer from
/// -2147483648 to 4294967295 (taken modulo 2^32). Empty for anything else.
std::optional<std::uint32_t> NumberOf(const RawValue& value);

/// The text a value holds: a REG_SZ or REG_EXPAND_SZ (not expanded) as UTF-16LE, a
/// REG_BINARY as Windows-1251 bytes; either ends at its first null character. Empty for any
/// other type.
std::optional<std::string> TextOf(const RawValue& value);

/// A decimal integer: an optional "+" or "-", then digits, nothing else. Empty when the text
/// is not one or its value lies outside [min, max] (bounds within ±2^40).
std::optional<std::int64_t> ParseDecimal(std::string_view text, std::int64_t min, std::int64_t max);

/// Reads a number by the reading rules; `fallback` when the value is absent or holds none.
std::uint32_t ReadNumber(Storage& storage, const std::string& key, const std::string& name, std::uint32_t fallback);

/// Reads a text by the reading rules; `fallback` when the value is absent or holds none.
std::string ReadText(Storage& storage, const std::string& key, const std::string& name, const std::string& fallback);

}  // namespace settings
