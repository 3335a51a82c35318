// The settings dialog (102): every setting of the program edited in one place. It is
// modal, owned by the main window, and what it changes counts once it ends with OK.
#pragma once

#include "platform/platform.h"

void RunSettingsDialog(HWND owner);
