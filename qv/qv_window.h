// Qv's hidden window of class "Qv Touroku Kurasu": the panels' registrations and
// requests, the tray icon and its menu, the selection and its report.
#pragma once

#include "platform/platform.h"

// Makes the window (hidden) and its tray icon; null when the window cannot be made.
HWND CreateQvWindow(HINSTANCE instance);
