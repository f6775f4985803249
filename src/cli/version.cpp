/*
 * Joins adjacent literals at compile time, so both macros must expand to string literals.
 */
#include "cli/version.h"

#include "revision.h"

namespace cli {

std::string VersionText() { return "defconv " DEFCODES_VERSION " (" DEFCODES_REVISION ")\n"; }

}  // namespace cli
