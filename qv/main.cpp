// qv.exe: the region-selection companion of Frimbola. It waits hidden, with a tray
// icon, for the GIF panel's requests, and reports the rectangle a person marks.
#include "companion/qv_messages.h"
#include "platform/platform.h"
#include "qv/qv_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // One Qv at a time: a second start asks the running one for a selection, as the
  // panel's request does, and ends.
  if (HWND running = FindWindowA(kQvClassName, nullptr)) {
    PostMessageA(running, kQvMessage, 0, kQvRequest);
    return 0;
  }
  if (!CreateQvWindow(instance)) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
