#include "capture/key_emulation.h"

#include "app/main_window.h"
#include "app/settings.h"
#include "platform/scoped_win.h"

namespace {

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

constexpr int kModifierKeys[] = {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LSHIFT, VK_RSHIFT, VK_LCONTROL,
                                 VK_RCONTROL, VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN};
constexpr DWORD kReleaseWaitMs = 300;

bool IsModifierOrHotKey(WPARAM key) {
  for (int modifier : kModifierKeys) {
    if (key == static_cast<WPARAM>(modifier)) return true;
  }
  return GetHotKey() != 0 && key == static_cast<WPARAM>(GetHotKey());
}

bool ModifierOrHotKeyHeld() {
  for (int modifier : kModifierKeys) {
    if (GetAsyncKeyState(modifier) & 0x8000) return true;
  }
  return GetHotKey() != 0 && (GetAsyncKeyState(GetHotKey()) & 0x8000);
}

// The hot key's message overtakes its keys: the request comes while the person still
// holds Ctrl, or while Ctrl's press and release and the hot key's release still wait
// in a queue. Once the player shares our input, a release that reached it after the
// Ctrl we hand it would come before the C, and it would take a plain C. So the copy
// waits until the keys are up (at most 300 ms, then a moment for the focused window
// to take their releases), and the ones waiting in our own queue (when our panel has
// the focus) are taken off it, in order, up to the first other message.
void TakeHotKeyPresses() {
  const DWORD start = GetTickCount();
  bool waited = false;
  while (ModifierOrHotKeyHeld() && GetTickCount() - start < kReleaseWaitMs) {
    Sleep(5);
    waited = true;
  }
  if (waited) Sleep(20);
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
  TakeHotKeyPresses();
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
