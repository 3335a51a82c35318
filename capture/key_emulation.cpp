#include "capture/key_emulation.h"

#include "app/main_window.h"
#include "platform/scoped_win.h"

int RequestPlayerCopy() {
  HWND target = FindWindowA("GXWINDOW", "GXWINDOW");
  if (!target) return 0;
  const DWORD playerThread = GetWindowThreadProcessId(target, nullptr);
  if (!playerThread) return 0;
  {
    // While the two threads share their input, the Ctrl the player reads is ours.
    ScopedThreadInput attached(playerThread, GetCurrentThreadId());
    if (!attached.ok()) return 0;
    SetFocus(target);
    BYTE keys[256];
    // Without the state as it was nothing may be written back: keys would stay down.
    if (!GetKeyboardState(keys)) return 0;
    keys[VK_CONTROL] |= 0x80;
    SetKeyboardState(keys);
    PostMessageA(target, WM_KEYDOWN, 'C', 0x00000001);
    Sleep(100);
    PostMessageA(target, WM_KEYUP, 'C', static_cast<LPARAM>(0xC0000001));
    // Every other key gets back the state it had; Ctrl is released whatever it was.
    keys[VK_CONTROL] &= ~0x80;
    SetKeyboardState(keys);
  }
  StartClipboardWait();
  return 1;
}
