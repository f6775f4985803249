#pragma once
// Screenshots of a part of the screen, taken from the screen's DC.

#include <windows.h>

#include <string>
#include <vector>

namespace window_driver {

/// The screen's pixels inside `area` (screen coordinates), as the rows of a 24-bit bitmap.
/// The screen is read until two reads in a row agree, so that nothing half drawn is taken;
/// raises DriverError when it does not settle within the driver's time-out.
std::vector<unsigned char> ReadSettledScreen(const RECT& area);

/// Saves the settled screen's pixels inside `area` as a 24-bit BMP file.
void SaveScreenArea(const RECT& area, const std::wstring& path);

}  // namespace window_driver
