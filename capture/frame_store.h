// Where every captured frame ends: the newest frame waits in pendingFrame for the
// main window, which stores it in the frame list of GIF mode or writes it as the
// next numbered JPEG file. The store owns the pending frame and the recording.
#pragma once

#include "platform/platform.h"

constexpr int kFrameListSize = 256;

// Puts a new frame into pendingFrame (freeing the one it replaces) and posts
// WM_FRAMEREADY to the main window.
void SetPendingFrame(HGLOBAL frame);
// Frees the pending frame, if any.
void DropPendingFrame();
bool HasPendingFrame();
// Hands the pending frame (or null) to the caller, who then owns it.
HGLOBAL TakePendingFrame();

// Takes pendingFrame into the frame list (GIF mode) or writes it as a JPEG file.
void StoreFrame(HWND owner);

int GetFrameCount();       // slots of the recording in use, the credit slot included
int GetSavedFileCount();   // JPEG files written since start

// Frees every frame of the list and sets the count to 0 (clear command, window
// destruction). While a build holds the recording it frees nothing: the build
// empties the list itself when it ends.
void ClearFrameList();

// The recording as a build works on it: the frame list (slot 0 empty for the credit
// frame when the recording began with that option), the capture times and the count.
// The build may replace frames in it; nothing else frees one until it is released.
struct Recording {
  HGLOBAL* frames;
  const DWORD* times;
  int count;
};
Recording HoldRecording();
void ReleaseRecording();
