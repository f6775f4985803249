#pragma once
// How a message shows a character: the one rule for the registry's findings and for the
// numbers defconv refuses.

#include <string>

namespace text {

/// True for a character that shows nothing where it stands or turns the text around it: the
/// blank and the controls (C0, DEL, C1), the zero-width and bidirectional controls, the
/// invisible operators, variation selectors, the byte-order mark, the specials and the tags.
bool ShowsNothing(char32_t c);

/// The character's number as "U+XXXX" (four hex digits at least).
std::string CodePointText(char32_t c);

/// The character as a reader sees it in a message: «x», or CodePointText for one that
/// ShowsNothing, so that no message holds a character that reorders or hides its line.
std::string ShownCharacter(char32_t c);

/// The character and its number, as a message names a character it refuses: «x» (U+0078),
/// or "(U+0009)" alone for one that ShowsNothing.
std::string NamedCharacter(char32_t c);

}  // namespace text
