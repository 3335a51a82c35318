// The GIF build from outside: its progress dialog (through the build probe, see
// probe/build_probe.h), a stand-in for the companion clip program that takes finished
// GIFs, and the credit title's measure.
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/scoped_win.h"
#include "tests/e2e/driver/driver.h"
#include "tests/e2e/driver/probe/build_probe.h"
#include "tests/e2e/driver/probe/menu_probe.h"

namespace {


// Prints the block's new lines (UTF-8) from *printed on.
void PrintNewLines(const BuildProbeBlock* block, long* printed) {
  // Length is read once, and MemoryBarrier keeps the text reads after it, so no text beyond that
  // length is read. Only lines ending in "\n" are printed; a partial line is left for the next
  // call, with *printed at its start. Example: "open\nprog" prints "open" and leaves *printed at
  // 5.
  long length = block->length;
  MemoryBarrier();
  while (*printed < length) {
    const char* start = block->text + *printed;
    const char* end = static_cast<const char*>(std::memchr(start, '\n', length - *printed));
    if (!end) break;
    PrintLine(std::string(start, static_cast<std::size_t>(end - start)));
    *printed = static_cast<long>(end - block->text) + 1;
  }
}

// Every argument must be a known option with its value. Anything else, or a --dialogs count that
// is not a positive number, fails before the program is touched.
int BuildWatch(int argc, char** argv) {
  const char* cancelStep = "";
  DWORD slowMs = 0, ms = 60000;
  long dialogs = 1;
  for (int i = 0; i < argc; ++i) {
    long long value = 0;
    if (std::strcmp(argv[i], "--cancel-at") == 0 && i + 1 < argc) cancelStep = argv[++i];
    else if (std::strcmp(argv[i], "--slow") == 0 && i + 1 < argc) slowMs = ParseMs(argc, argv, ++i, 0);
    else if (std::strcmp(argv[i], "--ms") == 0 && i + 1 < argc) ms = ParseMs(argc, argv, ++i, ms);
    else if (std::strcmp(argv[i], "--dialogs") == 0 && i + 1 < argc && ParseNumber(argv[++i], &value) && value > 0)
      dialogs = static_cast<long>(value);
    else return Fail("unexpected argument \"%s\"", argv[i]);
  }
  // The step name is measured in UTF-8 bytes, as it will be stored, and must leave room for the
  // terminator, so the copy below never truncates.
  if (Utf8FromAnsi(cancelStep).size() >= sizeof(BuildProbeBlock::cancelStep)) return Fail("step name too long");
  HWND mainWindow = FindWindowA("FrimBola", nullptr);
  if (!mainWindow) return Fail("no main window of class \"FrimBola\"");
  // The hook goes only into the thread that owns the main window.
  DWORD thread = GetWindowThreadProcessId(mainWindow, nullptr);

  HMODULE probe = LoadProbe();
  auto hook = probe ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(probe, FRIMBOLA_BUILD_PROBE_HOOK)))
                    : nullptr;
  if (!hook) return Fail("cannot load the probe's build hook (%lu)", GetLastError());
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(BuildProbeBlock),
                                     FRIMBOLA_BUILD_PROBE_BLOCK);
  auto* block = mapping ? static_cast<BuildProbeBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(BuildProbeBlock)))
                        : nullptr;
  int result = 0;
  if (!block) {
    result = Fail("no shared block (%lu)", GetLastError());
  } else {
    // All fields are reset before the hook goes in, so nothing left from an earlier watch is
    // counted or acted on.
    block->length = 0;
    block->closedDialogs = 0;
    block->slowMs = slowMs;
    std::snprintf(block->cancelStep, sizeof block->cancelStep, "%s", Utf8FromAnsi(cancelStep).c_str());
    block->cancelled = 0;
    block->dialog = 0;
    HHOOK installed = SetWindowsHookExA(WH_CALLWNDPROC, hook, probe, thread);
    if (!installed) {
      result = Fail("SetWindowsHookEx failed (%lu)", GetLastError());
    } else {
      // The scenario starts the build once it reads this line.
      PrintLine("hooked");
      long printed = 0;
      DWORD start = GetTickCount();
      // Polls every 20 ms. The elapsed time is an unsigned difference, so it stays correct across
      // a GetTickCount wraparound.
      while (block->closedDialogs < dialogs) {
        PrintNewLines(block, &printed);
        if (GetTickCount() - start >= ms) {
          result = Fail("%ld of %ld progress dialogs closed within %lu ms", static_cast<long>(block->closedDialogs), dialogs, ms);
          break;
        }
        // Ends early if the program's main window goes away, instead of waiting out the whole
        // time.
        if (!IsWindow(mainWindow)) {
          result = Fail("the program's main window went away during the build");
          break;
        }
        Sleep(20);
      }
      // A last drain prints lines written just before the final dialog closed or the loop broke
      // off.
      PrintNewLines(block, &printed);
      UnhookWindowsHookEx(installed);
    }
  }
  if (block) UnmapViewOfFile(block);
  if (mapping) CloseHandle(mapping);
  // probe is non-null here: a null probe gives no hook, and that case returned above.
  FreeLibrary(probe);
  return result;
}

// The companion clip program as the program sees it: a window of its class and title
// that answers the editing query (message 1061, wParam 1) and logs every 1061 with the
// state of the exchange file at that moment.
constexpr UINT kPindleMessage = WM_USER + 37;

// Kept global because PindleProc gets no context. PindleWindow fills both fields before the window
// runs, and the procedure only reads them.
struct PindleState {
  LRESULT answer;
  char exchangeFile[MAX_PATH];
};
PindleState Pindle;

LRESULT CALLBACK PindleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // kPindleMessage is WM_USER + 37, that is 1024 + 37 = 1061, the message the command's help text
  // names.
  if (message == kPindleMessage) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    std::string file = "absent";
    // The size joins the file's two 32-bit halves; a missing file prints "absent" instead.
    if (GetFileAttributesExA(Pindle.exchangeFile, GetFileExInfoStandard, &data)) {
      file = std::to_string((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    }
    PrintFormat("message\t%lu\t%ld\t%s\n", static_cast<unsigned long>(wParam), static_cast<long>(lParam), file.c_str());
    // Only wParam 1, the editing query, gets the chosen answer; every other 1061 is answered 0.
    return wParam == 1 ? Pindle.answer : 0;
  }
  return StandInDefault(window, message, wParam, lParam);
}

int PindleWindow(int argc, char** argv) {
  long long answer = 0;
  if (argc < 1 || !ParseNumber(argv[0], &answer)) return Fail("pindle needs the answer to the editing query");
  DWORD ms = ParseMs(argc, argv, 1, 60000);
  Pindle.answer = static_cast<LRESULT>(answer);
  char folder[MAX_PATH] = "";
  if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_APPDATA, FALSE)) return Fail("no application-data folder");
  // The exchange file is $pindle.gif in the Qv folder under the user's application-data folder.
  std::snprintf(Pindle.exchangeFile, sizeof Pindle.exchangeFile, "%s\\Qv\\$pindle.gif", folder);

  return RunStandIn("Pindle API-kurasu", "Pindle TSR", WS_POPUP, PindleProc, ms);
}

// The credit title as the program draws it: the font it measures and draws with, the
// text at (0, 0) of a monochrome bitmap of the text's extent, black on white, so that
// a scenario knows the title's exact pixels.
LOGFONTA CreditFont(const char* face, LONG height) {
  // The face name is copied with truncation to the field's size and is always terminated. The
  // character set and pitch are fixed; only the face and height vary.
  LOGFONTA logFont{};
  logFont.lfHeight = height;
  logFont.lfCharSet = SHIFTJIS_CHARSET;
  logFont.lfOutPrecision = OUT_TT_PRECIS;
  logFont.lfPitchAndFamily = FF_MODERN;
  std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", face);
  return logFont;
}

// With mask false, only the extent is measured and rows stays empty. With mask true, each pixel of
// the text's box becomes one character. Example: an extent of 3 by 2 prints "3\t2" and then two
// rows of three characters.
int CreditText(int argc, char** argv, bool mask) {
  long long height = 0;
  if (argc < 3 || !ParseNumber(argv[1], &height)) return Fail("needs FONT HEIGHT TEXT");
  const LOGFONTA logFont = CreditFont(argv[0], static_cast<LONG>(height));
  const char* text = argv[2];
  const int length = static_cast<int>(std::strlen(text));
  SIZE extent{};
  std::string rows;
  {
    // Declared first so that they go last, once no device context holds them.
    ScopedGdiObject<HFONT> font(CreateFontIndirectA(&logFont));
    ScopedGdiObject<HBITMAP> bitmap;
    ScopedGetDC screen(nullptr);
    ScopedMemoryDC memory(screen.get());
    ScopedSelectObject selectedFont(memory.get(), font.get());
    if (!selectedFont.ok() || !GetTextExtentPoint32A(memory.get(), text, length, &extent)) {
      return Fail("GetTextExtentPoint32 failed (%lu)", GetLastError());
    }
    if (mask && extent.cx > 0 && extent.cy > 0) {
      // The bitmap has one plane of one bit per pixel. GetPixel gives 0 for black pixels, which
      // become "#"; every other pixel becomes ".".
      bitmap.reset(CreateBitmap(extent.cx, extent.cy, 1, 1, nullptr));
      ScopedSelectObject selectedBitmap(memory.get(), bitmap.get());
      if (!selectedBitmap.ok() || !ExtTextOutA(memory.get(), 0, 0, 0, nullptr, text, length, nullptr)) {
        return Fail("the text was not drawn (%lu)", GetLastError());
      }
      for (LONG y = 0; y < extent.cy; ++y) {
        for (LONG x = 0; x < extent.cx; ++x) rows += GetPixel(memory.get(), x, y) == 0 ? '#' : '.';
        rows += '\n';
      }
    }
  }
  PrintFormat("%ld\t%ld\n", extent.cx, extent.cy);
  std::fwrite(rows.data(), 1, rows.size(), stdout);
  return 0;
}

// text-extent and text-mask share one path and differ only in the mask flag.
int TextExtent(int argc, char** argv) { return CreditText(argc, argv, false); }
int TextMask(int argc, char** argv) { return CreditText(argc, argv, true); }

const DriverCommand kCommands[] = {
    {"build-watch", "[--cancel-at STEP] [--slow MS] [--dialogs N] [--ms MS]   hooks the program's thread, prints "
                    "\"hooked\", then the progress dialog's events (open, progress, cancel, closed: "
                    "probe/build_probe.h) until N dialogs (1) closed; presses cancel at the first report of STEP; "
                    "holds each report MS", BuildWatch},
    {"pindle", "ANSWER [MS]   a window \"Pindle TSR\" of class \"Pindle API-kurasu\" that answers message 1061 with "
               "wParam 1 by ANSWER; prints \"ready<TAB>HWND\", then per 1061 \"message<TAB>WPARAM<TAB>LPARAM<TAB>SIZE\" "
               "(SIZE of $pindle.gif in the data folder then, or \"absent\"); ends on WM_CLOSE or after MS (60000)",
     PindleWindow},
    {"text-extent", "FONT HEIGHT TEXT   prints \"W<TAB>H\" of the text in the credit title's font", TextExtent},
    {"text-mask", "FONT HEIGHT TEXT   prints \"W<TAB>H\", then H rows of W characters: \"#\" where the title's text "
                  "is drawn, \".\" elsewhere", TextMask},
};

}  // namespace

std::span<const DriverCommand> GifCommands() { return kCommands; }
