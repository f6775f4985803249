#pragma once
// Small registry texts for tests.

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

/// The Windows-1251 bytes of a UTF-8 text; throws std::invalid_argument naming a text that
/// Windows-1251 cannot hold.
std::string Cp1251(const std::string& utf8);

/// A registry text: a header with "DEF", the given record lines, then unbound filler records
/// up to `totalLines` lines in all; CR LF after every line.
std::string RegistryText(const std::vector<std::string>& records, std::size_t totalLines = 4000);

/// A registry text of today's shape: UTF-8 with a byte-order mark, a header of eight fields
/// (the ИНН last), the given record lines, then empty lines up to 4000 lines; LF after every
/// line.
std::string TodayRegistryText(const std::vector<std::string>& records);

}  // namespace testing_support
