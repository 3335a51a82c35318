// A stand-in for a running instance: a hidden window of the main window class that
// reports what a second start of the program hands over to it.
#include <cstdio>
#include <string>

#include "app/app.h"
#include "tests/e2e/driver/driver.h"

namespace {

// Names the program's private messages; any other id gives null and is then printed as a number.
const char* PrivateMessageName(UINT message) {
  switch (message) {
    case WM_SHOWTRAYMENU: return "WM_SHOWTRAYMENU";
    case WM_FRAMEREADY: return "WM_FRAMEREADY";
    case WM_OPENSETTINGS: return "WM_OPENSETTINGS";
    case WM_BUILDGIF: return "WM_BUILDGIF";
    case WM_OPENPANEL: return "WM_OPENPANEL";
    case WM_TRAYNOTIFY: return "WM_TRAYNOTIFY";
    default: return nullptr;
  }
}

// The hex covers all cbData bytes. The text stops at the first NUL or at cbData, whichever comes
// first, and is read as ANSI. Example: the bytes 'a' 'b' 0 with cbData 3 print hex "616200" and
// text "ab".
void ReportCopyData(const COPYDATASTRUCT* copy) {
  const char* bytes = static_cast<const char*>(copy->lpData);
  std::string hex;
  size_t textLength = 0;
  while (textLength < copy->cbData && bytes[textLength]) ++textLength;
  for (DWORD i = 0; i < copy->cbData; ++i) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(bytes[i]));
    hex += digits;
  }
  PrintFormat("copydata\t%lu\t%lu\t%s\n", static_cast<unsigned long>(copy->dwData), copy->cbData, hex.c_str());
  PrintLine("copydata-text\t" + Utf8FromAnsi(bytes, static_cast<int>(textLength)));
}

LRESULT CALLBACK FakeMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Returning TRUE tells the sender the data was taken.
    case WM_COPYDATA:
      ReportCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      return TRUE;
    default:
      // Messages from WM_USER up to 0x7FFF are logged and answered 0. System messages and
      // registered ones (0xC000 and up) go to StandInDefault, so WM_CLOSE still ends the window.
      if (message >= WM_USER && message < 0x8000) {
        const char* name = PrivateMessageName(message);
        if (name) PrintFormat("message\t%s\t%lu\t%ld\n", name, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
        else PrintFormat("message\t%u\t%lu\t%ld\n", message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
        return 0;
      }
      return StandInDefault(window, message, wParam, lParam);
  }
}

int FakeMain(int argc, char** argv) {
  // Unlike the dialog commands, the default wait here is 60000 ms.
  DWORD ms = ParseMs(argc, argv, 0, 60000);
  return RunStandIn("FrimBola", "", 0, FakeMainProc, ms);
}

const DriverCommand kCommands[] = {
    {"fake-main", "[MS]   a window of class \"FrimBola\" that prints \"ready<TAB>HWND\", then per WM_COPYDATA "
                  "\"copydata<TAB>DWDATA<TAB>CBDATA<TAB>HEX\" and \"copydata-text<TAB>TEXT\", per private message "
                  "\"message<TAB>NAME<TAB>WPARAM<TAB>LPARAM\" and \"closed\"; ends on WM_CLOSE or after MS (60000)", FakeMain},
};

}  // namespace

std::span<const DriverCommand> FakeMainCommands() { return kCommands; }
