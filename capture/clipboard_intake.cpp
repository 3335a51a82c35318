#include "capture/clipboard_intake.h"

#include <cstring>

#include "app/run_state.h"
#include "capture/clipboard_dib.h"
#include "capture/frame_store.h"
#include "platform/scoped.h"
#include "platform/scoped_win.h"

void TakeClipboardFrame(HWND owner) {
  if (!RunStateHas(RS_CLIPWAIT)) return;
  OwnedGlobal copy;
  {
    ScopedClipboard clipboard(owner);
    if (!clipboard.ok()) return;
    HANDLE data = GetClipboardData(CF_DIB);
    if (!data) return;
    // Another program's block, copied while the clipboard is open and converted
    // after. The player's copy does not stay on the user's clipboard.
    copy.reset(CopyGlobalBlock(data));
    EmptyClipboard();
  }
  if (!copy) return;
  HGLOBAL frame = nullptr;
  {
    ScopedGlobalLock bytes(copy.get());
    if (bytes) frame = FrameFromPackedDib(bytes.data(), GlobalSize(copy.get()));
  }
  // A bitmap that is no picture the program reads is missing like one never copied;
  // the frame waiting before it stays.
  if (frame) SetPendingFrame(frame);
}

HGLOBAL CopyGlobalBlock(HGLOBAL block) {
  const SIZE_T size = block ? GlobalSize(block) : 0;
  if (size == 0) return nullptr;
  OwnedGlobal copy(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
  if (!copy) return nullptr;
  {
    ScopedGlobalLock source(block);
    ScopedGlobalLock target(copy.get());
    if (!source || !target) return nullptr;
    std::memcpy(target.data(), source.data(), size);
  }
  return copy.release();
}
