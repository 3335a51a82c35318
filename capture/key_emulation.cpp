#include "capture/key_emulation.h"

#include "app/main_window.h"
#include "app/settings.h"
#include "platform/scoped_win.h"

namespace {

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool IsModifierOrHotKey(WPARAM key) {
  switch (key) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL:
    case VK_RCONTROL: case VK_LMENU: case VK_RMENU: case VK_LWIN: case VK_RWIN:
      return true;
    default:
      return GetHotKey() != 0 && key == static_cast<WPARAM>(GetHotKey());
  }
}

// The hot key's message overtakes its keys in our queue: when our panel has the focus
// and the keys came quickly (or the machine is busy), Ctrl's press and release and the
// hot key's release still wait there. Once the player shares our input they would
// reach it, the release of Ctrl before the C, and it would take a plain C. They are
// taken off the queue first, in order, up to the first other message.
void TakeWaitingHotKeyPresses() {
  MSG message;
  while (PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) && IsKeyMessage(message.message) &&
         IsModifierOrHotKey(message.wParam)) {
    PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
  }
}

}  // namespace

int RequestPlayerCopy() {
  HWND target = FindWindowA("GXWINDOW", "GXWINDOW");
  if (!target) return 0;
  const DWORD playerThread = GetWindowThreadProcessId(target, nullptr);
  if (!playerThread) return 0;
  TakeWaitingHotKeyPresses();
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
