// What every group of subcommands uses: messages, text conversion, numbers, windows.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "app/app.h"
#include "tests/e2e/driver/driver.h"
#include "tests/e2e/driver/probe/menu_probe.h"

// Writes "driver: ", the formatted message and a newline to stderr, flushes, and always returns 1,
// so a subcommand can end with "return Fail(...)" as its exit status. ParseMessage pairs it with a
// comma expression to yield false instead.
int Fail(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::fputs("driver: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  va_end(args);
  return 1;
}

// A negative length means the text ends at its zero and is measured with strlen. The first
// MultiByteToWideChar call only counts the wide characters. The buffer gets one extra element,
// which stays zero because the explicit length makes the second call write no terminator, and
// Utf8FromWide needs that terminator. Example: "abc" with length 3 gives wide 3 and a buffer of 4
// with buffer[3] == 0.
std::string Utf8FromAnsi(const char* text, int length) {
  if (length < 0) length = static_cast<int>(std::strlen(text));
  if (length == 0) return {};
  int wide = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
  std::vector<wchar_t> buffer(wide + 1);
  MultiByteToWideChar(CP_ACP, 0, text, length, buffer.data(), wide);
  return Utf8FromWide(buffer.data());
}

// Length -1 makes the count include the terminator, so 1 means an empty string and 0 means
// failure; both return an empty result. Example: L"ab" gives bytes 3, and the resize to 2 drops
// the zero that the conversion wrote.
std::string Utf8FromWide(const wchar_t* text) {
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string result(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
  result.resize(bytes - 1);
  return result;
}

// fwrite with the string's size writes the text as bytes, so a '%' in a window title is never read
// as a format. The flush lets a reader on the pipe see each line as soon as it is printed.
void PrintLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Flushes after every call so that output such as "ready" reaches the reader without waiting for a
// buffer to fill.
void PrintFormat(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

namespace {

struct NamedNumber {
  const char* name;
  long long value;
};

// These names are accepted in place of numbers on the command line. The list holds standard window
// messages, the application's own messages from app.h, and dialog result ids. Matching is exact
// and case-sensitive.
const NamedNumber kNames[] = {
    {"WM_CLOSE", WM_CLOSE},
    {"WM_QUERYENDSESSION", WM_QUERYENDSESSION},
    {"WM_ENDSESSION", WM_ENDSESSION},
    {"WM_COMMAND", WM_COMMAND},
    {"WM_KEYDOWN", WM_KEYDOWN},
    {"WM_KEYUP", WM_KEYUP},
    {"WM_CHAR", WM_CHAR},
    {"WM_HOTKEY", WM_HOTKEY},
    {"WM_TIMER", WM_TIMER},
    {"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
    {"WM_LBUTTONUP", WM_LBUTTONUP},
    {"WM_RBUTTONDOWN", WM_RBUTTONDOWN},
    {"WM_RBUTTONUP", WM_RBUTTONUP},
    {"WM_MOUSEMOVE", WM_MOUSEMOVE},
    {"WM_CONTEXTMENU", WM_CONTEXTMENU},
    {"WM_USER", WM_USER},
    {"WM_SHOWTRAYMENU", WM_SHOWTRAYMENU},
    {"WM_FRAMEREADY", WM_FRAMEREADY},
    {"WM_OPENSETTINGS", WM_OPENSETTINGS},
    {"WM_BUILDGIF", WM_BUILDGIF},
    {"WM_PANELUPDATE", WM_PANELUPDATE},
    {"WM_OPENPANEL", WM_OPENPANEL},
    {"WM_PASTETITLE", WM_PASTETITLE},
    {"WM_PINDLE", WM_PINDLE},
    {"WM_TRAYNOTIFY", WM_TRAYNOTIFY},
    {"WM_BUILDPROGRESS", WM_BUILDPROGRESS},
    {"WM_REGIONSELECTED", WM_REGIONSELECTED},
    {"IDOK", IDOK},
    {"IDCANCEL", IDCANCEL},
    {"IDYES", IDYES},
    {"IDNO", IDNO},
};

}  // namespace

// Names are tried first. Otherwise strtoll with base 0 accepts decimal, "0x" hex and leading-zero
// octal. Trailing characters make it fail, although *value is already written: "12ab" stores 12
// and returns false.
bool ParseNumber(const char* text, long long* value) {
  for (const NamedNumber& named : kNames) {
    if (std::strcmp(named.name, text) == 0) {
      *value = named.value;
      return true;
    }
  }
  // strtoll on an empty string leaves end at the start, whose character is the zero, so without
  // this check "" would parse as 0.
  if (*text == '\0') return false;
  char* end = nullptr;
  *value = std::strtoll(text, &end, 0);
  return *end == '\0';
}

// The argument is optional. A missing, unparsable or negative value falls back, so "-1" gives the
// fallback rather than a huge DWORD.
DWORD ParseMs(int argc, char** argv, int index, DWORD fallback) {
  long long ms = 0;
  if (index < argc && ParseNumber(argv[index], &ms) && ms >= 0) return static_cast<DWORD>(ms);
  return fallback;
}

// Text starting "0x" or "0X" is a window handle in hex and is returned only while IsWindow accepts
// it. Anything else is a class name, matched with any title.
HWND FindTarget(const char* name) {
  if (name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    HWND window = reinterpret_cast<HWND>(std::strtoul(name, nullptr, 16));
    return IsWindow(window) ? window : nullptr;
  }
  return FindWindowA(name, nullptr);
}

// The window is created at 0,0 with zero size, and its handle is printed as "ready\t0x...". The
// loop runs until WM_QUIT. The procedure must post that quit on WM_DESTROY, as StandInDefault
// does, or the loop never ends and "closed" is never printed.
int RunStandIn(const char* className, const char* title, DWORD style, WNDPROC procedure, DWORD ms) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = className;
  if (!RegisterClassA(&windowClass)) return Fail("RegisterClass failed (%lu)", GetLastError());
  HWND window = CreateWindowExA(0, className, title, style, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window) return Fail("CreateWindow failed (%lu)", GetLastError());
  PrintFormat("ready\t0x%08lx\n", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
  constexpr UINT_PTR kLifeTimer = 1;  // the stand-in's own timers have other ids
  SetTimer(window, kLifeTimer, ms, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // The life timer is caught before dispatch, so the procedure never sees it. Destroying the
    // window then leads, through WM_DESTROY, to the quit that ends the loop.
    if (msg.message == WM_TIMER && msg.hwnd == window && msg.wParam == kLifeTimer) {
      DestroyWindow(window);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  PrintLine("closed");
  return 0;
}

// WM_CLOSE destroys the window, and WM_DESTROY posts the quit that RunStandIn's loop waits for.
LRESULT StandInDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Polls every 50 ms. find runs at least once even when ms is 0. Unsigned subtraction survives a
// tick-count wrap: a start of 0xFFFFFFF0 and a now of 0x10 give 0x20, which is 32 ms.
HWND WaitFor(DWORD ms, HWND (*find)(const void* context), const void* context) {
  DWORD start = GetTickCount();
  for (;;) {
    if (HWND window = find(context)) return window;
    if (GetTickCount() - start >= ms) return nullptr;
    Sleep(50);
  }
}

namespace {

struct TopLevelQuery {
  const char* className;
  const char* title;
  HWND found;
};

// Returning TRUE continues the enumeration and FALSE stops it at the first match. The title is
// converted from ANSI to UTF-8 because TextOf returns UTF-8. A null title matches any title.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM context) {
  auto* query = reinterpret_cast<TopLevelQuery*>(context);
  if (!IsWindowVisible(window) || ClassNameOf(window) != query->className) return TRUE;
  if (query->title && TextOf(window) != Utf8FromAnsi(query->title)) return TRUE;
  query->found = window;
  return FALSE;
}

}  // namespace

HWND FindVisibleTopLevel(const char* className, const char* title) {
  TopLevelQuery query{className, title, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// Builds the probe DLL's path in the executable's own directory by overwriting everything after
// the last backslash. It returns null when the module path or the backslash is missing.
HMODULE LoadProbe() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  char* slash = std::strrchr(path, '\\');
  if (!length || !slash) return nullptr;
  std::snprintf(slash + 1, MAX_PATH - (slash + 1 - path), "%s", FRIMBOLA_PROBE_DLL);
  return LoadLibraryA(path);
}

// The buffer starts empty, so a failed call yields "".
std::string ClassNameOf(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Text longer than the 1023-character buffer comes back cut short. On a timeout or a failed send
// the result is an empty string.
std::string TextOf(HWND window) {
  wchar_t text[1024] = L"";
  // WM_GETTEXT with a time limit: a hung program must not hang the driver. Wide, so
  // the text is the one shown whatever the code page of either program.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                           5000, &length)) {
    return {};
  }
  return Utf8FromWide(text);
}
