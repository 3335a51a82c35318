// The clipboard, as another program fills it and finds it.
#include <cstring>

#include "tests/e2e/driver/driver.h"

namespace {

// Opens the clipboard for the driver, waiting a little while another program has it.
bool OpenForDriver() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(20);
  }
  return false;
}

// The text as CF_TEXT in a block of exactly its bytes and its terminator.
int ClipboardText(int argc, char** argv) {
  if (argc < 1) return Fail("clipboard-text needs TEXT");
  if (!OpenForDriver()) return Fail("the clipboard cannot be opened");
  EmptyClipboard();
  const size_t size = std::strlen(argv[0]) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block) {
    std::memcpy(GlobalLock(block), argv[0], size);
    GlobalUnlock(block);
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  }
  CloseClipboard();
  return block ? 0 : Fail("no memory for the clipboard");
}

// A small bitmap and nothing else.
int ClipboardBitmap(int, char**) {
  if (!OpenForDriver()) return Fail("the clipboard cannot be opened");
  EmptyClipboard();
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  const bool put = bitmap && SetClipboardData(CF_BITMAP, bitmap);
  if (bitmap && !put) DeleteObject(bitmap);
  CloseClipboard();
  if (!put) return Fail("no bitmap");
  PrintFormat("put\t%lu\n", GetTickCount());  // when, for a scenario that times a wait
  return 0;
}

// "empty", or the formats the clipboard holds, one a line.
int ClipboardFormats(int, char**) {
  if (!OpenForDriver()) return Fail("the clipboard cannot be opened");
  bool any = false;
  for (UINT format = 0; (format = EnumClipboardFormats(format)) != 0;) {
    PrintFormat("%u\n", format);
    any = true;
  }
  CloseClipboard();
  if (!any) PrintLine("empty");
  return 0;
}

const DriverCommand kCommands[] = {
    {"clipboard-text", "TEXT   puts the text (CF_TEXT) on the clipboard", ClipboardText},
    {"clipboard-bitmap", "   puts an 8x8 bitmap (CF_BITMAP) on the clipboard, prints \"put<TAB>TICKS\"", ClipboardBitmap},
    {"clipboard-formats", "   prints the formats on the clipboard, or \"empty\"", ClipboardFormats},
};

}  // namespace

std::span<const DriverCommand> ClipboardCommands() { return kCommands; }
