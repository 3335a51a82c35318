// The dialog probe (see dialog_probe.h): it runs inside the program's GUI thread and
// only reads the dialog the driver named.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "tests/e2e/driver/probe/dialog_probe.h"

namespace {

// A line that would run past the end of text is dropped whole, so the block holds only complete
// lines and length never passes the buffer.
void Append(DialogProbeBlock* block, const char* text) {
  const size_t length = std::strlen(text);
  if (block->length + length > sizeof block->text) return;
  std::memcpy(block->text + block->length, text, length);
  block->length += static_cast<unsigned long>(length);
}

// The dialog units that MapDialogRect turns into these pixels, written into text.
void DialogUnits(int pixels, int perFour, int units, char* text, size_t size) {
  // Rounds the inverse as a first try, then keeps the first d from guess-1 upward whose forward
  // mapping gives exactly these pixels: with perFour 7 and 75 pixels, guess is 43, 42 maps to 74
  // and 43 to 75, so "43" is written; with perFour 8, guess is 38 and 37, 38, 39 map to 74, 76,
  // 78, so "~75".
  const int guess = MulDiv(pixels, units, perFour);
  for (int d = guess - 1; d <= guess + 1; ++d) {
    if (MulDiv(d, perFour, units) == pixels) {
      std::snprintf(text, size, "%d", d);
      return;
    }
  }
  std::snprintf(text, size, "~%d", pixels);
}

void WriteControl(HWND dialog, HWND control, int baseX, int baseY, DialogProbeBlock* block) {
  RECT window;
  GetWindowRect(control, &window);
  char className[64] = "";
  GetClassNameA(control, className, sizeof className);
  const int height = window.bottom - window.top;
  POINT corner{window.left, window.top};
  // GetWindowRect gives screen coordinates; only the corner needs moving into the dialog's client
  // area, since width and height are the same in both.
  ScreenToClient(dialog, &corner);
  char x[16], y[16], w[16], h[16];
  DialogUnits(corner.x, baseX, 4, x, sizeof x);
  DialogUnits(corner.y, baseY, 8, y, sizeof y);
  DialogUnits(window.right - window.left, baseX, 4, w, sizeof w);
  DialogUnits(height, baseY, 8, h, sizeof h);
  wchar_t wide[512] = L"";
  GetWindowTextW(control, wide, 512);
  char text[1536] = "";
  // 1536 bytes hold the 511 UTF-16 units GetWindowTextW can return, at up to 3 UTF-8 bytes each.
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
  char line[2048];
  std::snprintf(line, sizeof line, "%d\t%s\t0x%08lx\t0x%lx\t%s,%s,%s,%s\t%s\n", GetDlgCtrlID(control), className,
                static_cast<unsigned long>(GetWindowLongA(control, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongA(control, GWL_EXSTYLE)), x, y, w, h, text);
  Append(block, line);
}

// The dialog itself: its styles, client size in dialog units, font and caption.
void WriteDialogLine(HWND dialog, int baseX, int baseY, DialogProbeBlock* block) {
  RECT client;
  GetClientRect(dialog, &client);
  char w[16], h[16];
  DialogUnits(client.right, baseX, 4, w, sizeof w);
  DialogUnits(client.bottom, baseY, 8, h, sizeof h);
  LOGFONTW font = {};
  // WM_GETFONT gives no handle when the dialog uses the system font; font then stays zeroed and
  // the line shows an empty face and height 0.
  if (HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0))) {
    GetObjectW(handle, sizeof font, &font);
  }
  char face[128] = "", caption[512] = "";
  WideCharToMultiByte(CP_UTF8, 0, font.lfFaceName, -1, face, sizeof face, nullptr, nullptr);
  wchar_t wide[256] = L"";
  GetWindowTextW(dialog, wide, 256);
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, caption, sizeof caption, nullptr, nullptr);
  char line[1024];
  std::snprintf(line, sizeof line, "dialog\t0x%08lx\t0x%lx\t%s,%s\t%s,%ld\t%s\n",
                static_cast<unsigned long>(GetWindowLongA(dialog, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongA(dialog, GWL_EXSTYLE)), w, h, face,
                static_cast<long>(font.lfHeight), caption);
  Append(block, line);
}

void WriteDialog(HWND dialog, DialogProbeBlock* block) {
  // Mapping a 4 by 8 unit rectangle yields the pixel ratios this dialog's MapDialogRect applies,
  // which DialogUnits inverts.
  RECT base{0, 0, 4, 8};
  MapDialogRect(dialog, &base);
  WriteDialogLine(dialog, base.right, base.bottom, block);
  // Only direct children are visited, from the top of the Z order down.
  for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
    WriteControl(dialog, control, base.right, base.bottom, block);
  }
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK DialogProbeCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
  // Registered once, on the first call; the same name gives the driver the same message number.
  static const UINT probeMessage = RegisterWindowMessageA(FRIMBOLA_DIALOG_PROBE_MESSAGE);
  auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == probeMessage) {
    if (HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, FRIMBOLA_DIALOG_PROBE_BLOCK)) {
      if (auto* block =
              static_cast<DialogProbeBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(DialogProbeBlock)))) {
        // Each request overwrites the previous lines, and ready is set only after all of this
        // dialog's lines are written.
        block->length = 0;
        WriteDialog(call->hwnd, block);
        block->ready = 1;
        UnmapViewOfFile(block);
      }
      CloseHandle(mapping);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
