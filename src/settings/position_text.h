#pragma once
// The texts a window's positions are stored as: four signed decimal numbers joined by ",",
// under names with and without the screen-size suffix.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/window.h"

namespace settings {

/// "a,b,c,d", such as "-1,-1,-8,-8".
std::string FormatPosition(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

/// The first four words of a position text, split at commas and blanks (a run of them is one
/// separator); a missing word, or one that is not a 32-bit decimal integer, is empty.
std::array<std::optional<std::int32_t>, 4> ParsePosition(std::string_view text);

/// "(WIDTHxHEIGHT)" of the primary screen, such as "(800x600)".
std::string ScreenSuffix(const Screen& screen);

}  // namespace settings
