#pragma once
// The operator names of a registry, for writing bindings.

#include <cstddef>
#include <string>
#include <vector>

#include "conversion/registry.h"
#include "platform/platform.h"

namespace conversion {

/// One spelling of an operator name and the records that spell it so.
struct Spelling {
  std::string name;  ///< Windows-1251, as the record rules read it (trimmed)
  std::size_t records = 0;
};

/// The names that differ only in letter case, and so bind alike.
struct OperatorEntry {
  std::vector<Spelling> spellings;  ///< most records first; of equal counts, the earliest in the file
  std::size_t records = 0;          ///< of all spellings
};

struct OperatorList {
  std::vector<OperatorEntry> entries;  ///< most records first; of equal counts, the earliest
  RegistryRead read;
};

/// The operator names of the record lines of the registry file, grouped as binding lines
/// match them. Raises tools::Error as a conversion does on the file's checks.
OperatorList ListOperators(const std::string& sourceName, SourceFormat format, platform::FileSystem& fs);

}  // namespace conversion
