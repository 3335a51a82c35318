// Frames from the clipboard: while the main window awaits the picture a player copies
// (RS_CLIPWAIT, after the key-emulation request), every bitmap that reaches the
// clipboard becomes the pending frame and leaves the clipboard.
#pragma once

#include "platform/platform.h"

// Called by the main window for each clipboard change; does nothing unless a frame
// is awaited. owner opens the clipboard.
void TakeClipboardFrame(HWND owner);

// A new movable block with the same size and bytes, or null for an empty block, a
// block that cannot be locked, or no memory.
HGLOBAL CopyGlobalBlock(HGLOBAL block);
