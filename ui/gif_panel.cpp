// The panel's dialogs (101 and 108) come with the control panel itself; until then
// the panel is never open, and these are the places that will reach it.
#include "ui/gif_panel.h"

HWND GetGifPanel() { return nullptr; }
void OpenGifPanel() {}
void CloseGifPanel() {}
void NotifyGifPanel() {}
