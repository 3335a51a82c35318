// The hidden main window: tray icon, hot key, timers, clipboard-viewer chain and
// the switchboard of the private messages. It owns the automatic-capture timer and
// the tray icon that shows whether capture runs.
#pragma once

#include "platform/platform.h"

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The main window while it exists, else null.
HWND GetMainWindow();

int RegisterCaptureHotKey();
void UnregisterCaptureHotKey();

// Automatic capture: RS_AUTOCAPTURE, the capturing tray icon and timer 3.
void StartAutoCapture();
void StopAutoCapture();
// Timer 3 alone, for a pause while the tray menu is open and a fresh full interval
// afterwards.
void PauseAutoCaptureTimer();
void RestartAutoCaptureTimer();

// The wait for a picture a player copies: RS_CLIPWAIT, ended by timer 2 a second after
// the last call (which also ends a single capture's hold on automatic capture).
void StartClipboardWait();
