// Choosing the window to photograph and taking one frame of it into the frame
// store's pending frame.
#pragma once

#include "platform/platform.h"

// 1 when a frame was taken (pending, WM_FRAMEREADY posted) or requested, else 0
// (with the "nothing to capture" warning while no frame is recorded).
int CaptureFrame();
int CaptureTargetWindow();
int CapturePlayerApp();
