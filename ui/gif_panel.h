// The GIF control panel as the rest of the program reaches it: opened by the main
// window and the tray menu, closed by the tray menu, told of every change of the
// recording, the owner of boxes and dialogs while it is open.
#pragma once

#include "platform/platform.h"

HWND GetGifPanel();  // null while the panel is closed
void OpenGifPanel();
void CloseGifPanel();
// WM_PANELUPDATE to the panel when it is open: the recording or the capture state changed.
void NotifyGifPanel();
