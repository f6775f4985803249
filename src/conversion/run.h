#pragma once
// The conversion run: the one operation of the program, shared by the window and defconv.

#include <cstddef>
#include <string>
#include <vector>

#include "conversion/binding_map.h"
#include "platform/platform.h"

namespace conversion {

/// What a successful run did. Names and provider IDs are Windows-1251 bytes.
struct Summary {
  std::size_t linesRead = 0;    ///< lines of the source file, the header included
  std::size_t recordsKept = 0;  ///< lines written to the result file
  std::vector<Binding> bindings;
};

/// Converts the registry file `sourceName` into the result file `resultName`, keeping the
/// records whose operator the binding lines (Windows-1251) name, each tagged with its
/// provider ID. File names are UTF-8. Every failure raises tools::Error with the user's
/// message; the result file is then untouched, except that a run that got as far as
/// writing has removed the old one.
Summary RunConversion(const std::string& sourceName, const std::string& resultName,
                      const std::vector<std::string>& bindingLines,
                      platform::FileSystem& fs = platform::RealFileSystem());

}  // namespace conversion
