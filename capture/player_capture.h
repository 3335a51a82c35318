// Choosing the window to photograph and taking one frame of it into the frame
// store's pending frame.
#pragma once

#include "platform/platform.h"

// 1 when a frame was taken (pending, WM_FRAMEREADY posted) or requested, else 0
// (with the "nothing to capture" warning while no frame is recorded).
int CaptureFrame();
// The marked region's window, then the motion-extraction window, then the media players.
int CaptureTargetWindow();
int CapturePlayerApp();

// The region the control panel takes from the region-selection companion: a window
// and a rectangle in its client coordinates, photographed before any player. It
// lasts until the panel clears it (at its opening and its end).
void SetCaptureRegion(HWND window, const RECT& cut);
void ClearCaptureRegion();
bool HasCaptureRegion();
// Forgets the motion-extraction window: the next take looks for it again.
void ClearCentreWindow();
