// The program's texts are Shift-JIS (code page 932) wherever they are stored: a
// character is one byte, or a lead byte (0x81..0x9F, 0xE0..0xFC) and the byte after
// it. A text cut to a byte limit must not keep the first half of a character.
#pragma once

#include <cstddef>

bool IsShiftJisLeadByte(unsigned char byte);

// Cuts the zero-terminated text to at most limit bytes, at a character boundary: a
// lead byte whose second byte would be cut off, or is missing already, goes too.
// Another code page's lead bytes may be named (a path's, in the system's code page).
void CutAtCharacter(char* text, std::size_t limit, bool (*isLeadByte)(unsigned char) = IsShiftJisLeadByte);
