#pragma once
// The stored properties of a window: entries such as "mem.Lines" resolved against its
// components, and the value names they are stored under.

#include <string>
#include <string_view>
#include <vector>

#include "settings/window.h"

namespace settings {

enum class Property {
  FileName,  ///< a file-name field's name, stored as a text
  Lines,     ///< a memo's lines, stored as a counted list of items
};

struct StoredProp {
  std::string component;  ///< the component's name in the window
  Property property = Property::FileName;
  std::string valueName;  ///< component name, "_", the property's declared name: "mem_Lines"
};

/// Resolves entries "component.property", split at the first "." and trimmed of blanks on
/// both sides; component and property names are looked up with letter case ignored. An entry
/// without a ".", with an empty side, naming no component, or naming a property that its
/// component's kind does not store, is dropped. The order of the entries is kept.
std::vector<StoredProp> ResolveStoredProps(const std::vector<std::string>& entries,
                                           const std::vector<Component>& components);

/// True when the two texts are equal with ASCII letter case ignored.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace settings
