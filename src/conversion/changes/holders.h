#pragma once
// Who in the new registry holds the numbers a provider ID loses that no provider ID of the
// new result holds: an operator no binding keeps, or no record at all.

#include <string>

#include "conversion/changes/changes.h"
#include "conversion/registry/registry.h"
#include "platform/platform.h"

namespace conversion {

/// Reads the registry `sourceName` again, in `format`, when some removed numbers of
/// `changes` have no holder yet (Holder::Kind::NotPlaced), and gives those that a record
/// holds the record's operator as their holder, the rest NotInRegistry: by its taxpayer number where the registry
/// has one, else by its name with letter case ignored, named as most of those records spell
/// it. Raises tools::Error with the run's message where the read fails.
void PlaceInRegistry(Changes& changes, const std::string& sourceName, SourceFormat format, platform::FileSystem& fs);

}  // namespace conversion
