#pragma once
// The portable rules of the application object: its title and the error box's text.

#include <string>
#include <string_view>

namespace app {

/// The application title from the executable's full path (UTF-8): the file name after the
/// last backslash or slash, cut at its first full stop, every character after the first in
/// lower case (Windows-1251 letters and Latin; others unchanged).
std::string ApplicationTitle(std::string_view exePath);

/// The error box's text for an error message: a full stop is appended when the message is
/// not empty and its last byte is above that of the full stop (0x2E).
std::string ErrorBoxText(std::string_view message);

}  // namespace app
