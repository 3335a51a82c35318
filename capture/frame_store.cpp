#include "capture/frame_store.h"

#include <cstdio>

#include "app/app.h"
#include "app/main_window.h"
#include "app/paths.h"
#include "app/settings.h"
#include "capture/jpeg_frame.h"
#include "capture/jpeg_writer.h"
#include "ui/gif_panel.h"

namespace {

HGLOBAL pendingFrame = nullptr;
HGLOBAL FrameList[kFrameListSize] = {};
DWORD FrameTimes[kFrameListSize] = {};
int FrameCount = 0;
int SavedFileCount = 0;
bool recordingHeld = false;

// A full list takes no more frames: capture stops and the list is built at once.
void StopAndBuild() {
  StopAutoCapture();
  if (HWND main = GetMainWindow()) PostMessageA(main, WM_BUILDGIF, 0, 0);
}

void AppendToFrameList(HGLOBAL frame) {
  if (FrameCount >= kFrameListSize) {
    GlobalFree(frame);
    StopAndBuild();
    return;
  }
  // Slot 0 waits for the credit frame, made when the GIF is built; its time comes just
  // before the first frame's.
  if (HasOption(OF_CREDIT) && FrameCount == 0) {
    FrameList[0] = nullptr;
    FrameTimes[0] = GetTickCount();
    FrameCount = 1;
  }
  FrameList[FrameCount] = frame;
  FrameTimes[FrameCount] = GetTickCount();
  ++FrameCount;
  NotifyGifPanel();
  if (FrameCount >= kFrameListSize) StopAndBuild();
}

void WriteJpegFile(HGLOBAL frame, HWND owner) {
  switch (PrepareJpegFrame(&frame, HasOption(OF_REMOVEBORDERS), ReadSizeMethod(), ReadSizePixel())) {
    case kJpegFrameLockFailed: ShowWarning(kWarnSystemFault, owner); return;
    case kJpegFrameResizeFailed: ShowWarning(kWarnResizeFailed, owner); return;
    default: break;
  }

  char name[kPathSize + 32];
  if (FormatNumberedFileName(name, sizeof name, GetOutputFolder(), GetFilePrefix(), GetFileCount(), "jpg")) {
    if (std::FILE* file = std::fopen(name, "wb")) {
      // The writer closes the file in every case. A failed write (a full disk, a folder
      // gone) keeps the number, and the file it began goes: no broken picture stays
      // under the number.
      if (WriteJpegFrame(file, frame, GetJpegQuality()) == kJpegWriteOk) {
        AdvanceFileCount();
        ++SavedFileCount;
      } else {
        DeleteFileA(name);
      }
    }
  }
  GlobalFree(frame);
}

}  // namespace

void SetPendingFrame(HGLOBAL frame) {
  DropPendingFrame();
  pendingFrame = frame;
  if (HWND main = GetMainWindow()) PostMessageA(main, WM_FRAMEREADY, 0, 0);
}

void DropPendingFrame() {
  if (pendingFrame) GlobalFree(pendingFrame);
  pendingFrame = nullptr;
}

bool HasPendingFrame() { return pendingFrame != nullptr; }

HGLOBAL TakePendingFrame() {
  HGLOBAL frame = pendingFrame;
  pendingFrame = nullptr;
  return frame;
}

void StoreFrame(HWND owner) {
  // Taken out first: a warning box below dispatches messages, and a capture meanwhile
  // may leave the next frame in pendingFrame.
  HGLOBAL frame = TakePendingFrame();
  if (!frame) return;
  if (HasOption(OF_GIFMODE)) {
    AppendToFrameList(frame);
  } else {
    WriteJpegFile(frame, owner);
  }
}

int GetFrameCount() { return FrameCount; }
int GetSavedFileCount() { return SavedFileCount; }

void ClearFrameList() {
  if (recordingHeld) return;
  for (int slot = 0; slot < FrameCount; ++slot) {
    if (FrameList[slot]) GlobalFree(FrameList[slot]);
    FrameList[slot] = nullptr;
  }
  FrameCount = 0;
}

Recording HoldRecording() {
  recordingHeld = true;
  return Recording{FrameList, FrameTimes, FrameCount};
}

void ReleaseRecording() { recordingHeld = false; }
