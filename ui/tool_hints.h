// Tool hints: the small yellow windows that explain the control under the resting
// cursor, in the dialogs that hand over a hint table while they are open (the
// settings dialog, and the control panel). A 100 ms timer watches the cursor; one
// dialog is tracked and one hint window exists at a time. The look and timing can be
// overridden by the registry value "ToolHintInfo" under HKCU\Software\Drennic, which
// is only ever read.
#pragma once

#include "platform/platform.h"

// One hinted control of a dialog's table. The table ends with an entry whose id is 0
// and whose text is null; it and its texts belong to the dialog.
struct ToolHintEntry {
  int id;
  const char* text;  // Shift-JIS; "\n" separates lines
  HWND control;      // filled by MeasureToolHintTable
  RECT rect;         // the control in the dialog's client coordinates, likewise
};

// The settings block from the registry, once at start.
void ReadToolHintSettings();

// Each entry's control and rectangle; a control the dialog does not have gets an
// empty rectangle, so no hint is ever shown for it.
void MeasureToolHintTable(HWND dialog, ToolHintEntry* table);
// Tracks this dialog and its table (any other stops being tracked).
void StartToolHints(HWND dialog, ToolHintEntry* table);
// Removes the hint and stops the timer: called when the dialog goes.
void StopToolHints();
void HideToolHint();
// The hint window for text next to rect (client coordinates of the tracked dialog).
void ShowToolHint(const char* text, const RECT* rect);
// At exit: a hint window that is still there goes.
void DestroyToolHintWindow();
