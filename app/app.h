// What every part of the program shares: the private window messages (their numbers
// are shared with the companion programs and the test driver), the program's name,
// its instance, and the two message boxes of the message table.
#pragma once

#include "app/program_name.h"
#include "companion/qv_messages.h"
#include "platform/platform.h"

// Private window messages.
enum : UINT {
  WM_SHOWTRAYMENU = WM_USER + 3,
  WM_FRAMEREADY = WM_USER + 4,
  WM_OPENSETTINGS = WM_USER + 5,
  WM_BUILDGIF = WM_USER + 6,
  WM_PANELUPDATE = WM_USER + 7,
  WM_OPENPANEL = WM_USER + 8,
  WM_PASTETITLE = WM_USER + 9,
  WM_PINDLE = WM_USER + 37,
  WM_TRAYNOTIFY = WM_USER + 38,
  WM_BUILDPROGRESS = WM_USER + 55,
  WM_REGIONSELECTED = kQvMessage,  // WM_USER + 80, shared with Qv
};

// The module whose resources the program uses: the executable (or a test program
// that carries the same resources).
HINSTANCE ProgramInstance();

// Indexes of the message table.
enum WarningText {
  kWarnSystemFault = 1,
  kWarnFolderNotCreated = 2,
  kWarnNoKey = 3,
  kWarnHotKeyValid = 4,
  kWarnHotKeyInvalid = 5,
  kWarnGifFailed = 6,
  kWarnResizeFailed = 7,
  kWarnNothingToCapture = 8,
  kAskPindleNotEditing = 11,
};
const char* MessageText(int index);

// A beep, then the text in a topmost exclamation box captioned with the program's name.
void ShowWarning(int index, HWND owner);
// The text with "\nよろしいですか?" appended in a Yes/No box; true only for Yes.
bool QueryYesNo(const char* text, HWND owner);
