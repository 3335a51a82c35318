// Bitmaps from the clipboard (CF_DIB): packed DIBs written by any program, in any of
// the forms Windows programs write, turned into the program's own frame image. The
// block comes from another process and is checked against its real size before any
// of it is used.
#pragma once

#include <cstddef>

#include "platform/platform.h"

// The program's 24-bit bottom-up frame image of the packed DIB in bytes[0, size):
// a header of 40 bytes or one of its longer versions (52, 56, 108, 124), one plane,
// 1, 4 or 8 bits with a colour table, 16 or 32 bits as BI_RGB or BI_BITFIELDS (the
// masks after a 40-byte header, inside a longer one), 24 bits as BI_RGB; rows
// bottom-up or top-down (a negative height); sides of 1..kLargestFrameSide. An index
// beyond the colour table gives black; alpha is dropped. Null for anything else (a
// compressed or unknown form, a header, masks, table or rows reaching beyond size)
// and when memory runs out.
HGLOBAL FrameFromPackedDib(const BYTE* bytes, std::size_t size);
