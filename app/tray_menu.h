#pragma once

#include "platform/platform.h"

// The tray menu at the cursor; the main window checks RS_BUSY and RS_BUILDING first.
void ShowTrayMenu(HWND owner);

// The rule the tray menu and the panel's menu share: a menu closed by a click outside
// it, with the button still down, must not open another at once where the click lands.
// True (and the mark cleared) when a menu was so closed less than a second ago.
bool MenuJustDismissed();
// After a menu closed: marks the moment when a mouse button is down.
void NoteMenuDismissal();
