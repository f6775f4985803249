#pragma once
// The shape of a registry record as the record rules read it: the one place that says it.
// It includes nothing, so the scan's units built per instruction set can use it too.

namespace conversion {

/// The fields a record line must have.
inline constexpr unsigned kRecordFields = 6;

/// The field, from 0, that names the operator.
inline constexpr unsigned kNameField = 4;

}  // namespace conversion
