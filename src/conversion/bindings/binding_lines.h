#pragma once
// Binding lines typed by the user (UTF-8) in the Windows-1251 form the registry uses.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace conversion {

/// Converts each line to Windows-1251. A line holding a character that the code page cannot
/// hold would bind nothing, or let an earlier line of the same name give the provider ID,
/// and a provider ID holding a byte that a result line cannot carry (ForbiddenInId) would
/// spoil every line it tags: either raises tools::Error naming the line by `where(index)`,
/// in the locative ("строке 3 привязок"), and the character.
std::vector<std::string> EncodeBindingLines(const std::vector<std::string>& utf8Lines,
                                            const std::function<std::string(std::size_t)>& where);

}  // namespace conversion
