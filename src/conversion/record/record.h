#pragma once
// The record rules for one line of the registry.

#include <optional>
#include <string>
#include <string_view>

#include "conversion/record/record_shape.h"

namespace conversion {

/// The name the header gives the field of a record's taxpayer number, in Windows-1251 ("ИНН").
inline constexpr std::string_view kInnFieldName = "\xC8\xCD\xCD";

/// A record line as the rules see it.
struct Record {
  std::string_view tabFree;  ///< the line with every tab removed, when operatorName is set
  /// The fifth ";"-separated field with the characters of code 0 to 32 cut from both ends,
  /// when the tab-free line has exactly six fields. A single ";" at the end adds no empty
  /// field, two add one; an empty line has none.
  std::optional<std::string_view> operatorName;
};

/// Applies the rules to one line, or with `firstSixFields` to the line up to its sixth ";"
/// (the tab-free line ends there). The views point into the line, or into `scratch` when
/// the line holds tabs.
Record ReadRecord(std::string_view line, std::string& scratch, bool firstSixFields = false);

}  // namespace conversion
