#pragma once
// What defconv --version prints.

#include <string>

namespace cli {

/// "defconv VERSION (REVISION)" and a line break: the program's version and the commit it
/// was built from.
std::string VersionText();

}  // namespace cli
