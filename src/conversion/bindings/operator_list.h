#pragma once
// The operator names of a registry, for writing bindings.

#include <cstddef>
#include <string>
#include <vector>

#include "conversion/registry/registry.h"
#include "platform/platform.h"

namespace conversion {

/// One spelling of an operator name and the records that spell it so.
struct Spelling {
  std::string name;  ///< Windows-1251, as the record rules read it (trimmed)
  std::size_t records = 0;
};

/// The names that differ only in letter case, and so bind alike, of one taxpayer number.
struct OperatorEntry {
  std::vector<Spelling> spellings;  ///< most records first; of equal counts, the earliest in the file
  std::size_t records = 0;          ///< of all spellings
  std::string inn;                  ///< the records' taxpayer number; empty when they have none
};

struct OperatorList {
  std::vector<OperatorEntry> entries;  ///< most records first; of equal counts, the earliest
  RegistryRead read;
};

/// The operator names of the record lines of the registry file, grouped as binding lines
/// match them, and apart for each taxpayer number when the file has an ИНН field. Raises
/// tools::Error as a conversion does on the file's checks.
OperatorList ListOperators(const std::string& sourceName, SourceFormat format, platform::FileSystem& fs);

/// The entries of one taxpayer number (or of none).
struct InnGroup {
  std::string inn;
  std::size_t records = 0;
  std::vector<const OperatorEntry*> entries;  ///< in the list's order
};

/// The list's entries by taxpayer number: most records first; of equal counts, the earliest.
std::vector<InnGroup> GroupByInn(const OperatorList& list);

}  // namespace conversion
