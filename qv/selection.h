// The selection: a frozen picture of the whole virtual screen in one topmost popup,
// on which a person marks a rectangle with the mouse or the keyboard.
#pragma once

#include "platform/platform.h"

enum class SelectionResult { kAccepted, kCancelled, kFailed };

// Runs the selection to its end in a message loop of its own (messages of the
// thread's other windows are served meanwhile). On kAccepted *marked is the rectangle
// in screen coordinates, right and bottom exclusive. kFailed: the screen could not be
// pictured (no memory for its size, no device context); nothing was shown.
SelectionResult SelectRegion(HINSTANCE instance, RECT* marked);
// True while a selection is on the screen.
bool SelectionRunning();
