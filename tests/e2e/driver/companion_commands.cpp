// A stand-in for the region-selection companion: a window of its class that logs what
// the control panel sends it and, asked for a region, reports the next rectangle of
// its list to the panel that registered, as the companion does once the user marked one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "tests/e2e/driver/driver.h"

namespace {

// Posted to itself: the report goes out after the panel's request has been answered,
// as it would once a person has marked the rectangle.
constexpr UINT kSendReport = WM_APP + 1;

struct Report {
  int left, top, right, bottom;
};

struct QvState {
  HWND panel = nullptr;
  std::vector<Report> reports;
  std::size_t next = 0;
};
QvState Qv;

WPARAM Pack(int low, int high) {
  return static_cast<WPARAM>(static_cast<DWORD>(static_cast<WORD>(low)) | (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}

LRESULT CALLBACK QvProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_REGIONSELECTED:
      PrintFormat("message\t0x%08lx\t%ld\n", static_cast<unsigned long>(wParam), static_cast<long>(lParam));
      if (lParam == WM_REGIONSELECTED) Qv.panel = reinterpret_cast<HWND>(wParam);
      else if (lParam == 0 && reinterpret_cast<HWND>(wParam) == Qv.panel) Qv.panel = nullptr;
      else if (wParam == 0 && lParam == 2) PostMessageA(window, kSendReport, 0, 0);
      return 0;
    case kSendReport: {
      if (!Qv.panel || Qv.next >= Qv.reports.size()) {
        PrintLine("report\tnone");
        return 0;
      }
      const Report& r = Qv.reports[Qv.next++];
      DWORD_PTR result = 0;
      if (!SendMessageTimeoutA(Qv.panel, WM_REGIONSELECTED, Pack(r.left, r.top), static_cast<LPARAM>(Pack(r.right, r.bottom)),
                               SMTO_ABORTIFHUNG, 5000, &result)) {
        PrintFormat("report\t%d,%d,%d,%d\tfailed\n", r.left, r.top, r.right, r.bottom);
      } else {
        PrintFormat("report\t%d,%d,%d,%d\t%lu\n", r.left, r.top, r.right, r.bottom, static_cast<unsigned long>(result));
      }
      return 0;
    }
    default:
      return StandInDefault(window, message, wParam, lParam);
  }
}

bool ParseReport(const char* text, Report* report) {
  return std::sscanf(text, "%d,%d,%d,%d", &report->left, &report->top, &report->right, &report->bottom) == 4;
}

int QvWindow(int argc, char** argv) {
  DWORD ms = 60000;
  for (int i = 0; i < argc; ++i) {
    Report report;
    if (std::strcmp(argv[i], "--report") == 0 && i + 1 < argc && ParseReport(argv[i + 1], &report)) {
      Qv.reports.push_back(report);
      ++i;
    } else if (std::strcmp(argv[i], "--ms") == 0 && i + 1 < argc) {
      ms = ParseMs(argc, argv, ++i, ms);
    } else {
      return Fail("unexpected argument \"%s\"", argv[i]);
    }
  }
  return RunStandIn(kQvClassName, "Qv", WS_POPUP, QvProc, ms);
}

// A stand-in for Frimbola's GIF panel, to test Qv itself: it registers with Qv as the
// panel does when it opens, then logs every rectangle Qv reports and answers it.
constexpr UINT kRegisterWithQv = WM_APP + 2;

struct PanelState {
  long answer = 1;
  bool hang = false;  // sleeps 8 s before answering: longer than Qv waits
};
PanelState Panel;

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      PostMessageA(window, kRegisterWithQv, 0, 0);
      return 0;
    case kRegisterWithQv: {
      HWND qv = FindWindowA(kQvClassName, nullptr);
      DWORD_PTR result = 0;
      if (!qv) {
        PrintLine("register\tnone");
      } else if (!SendMessageTimeoutA(qv, WM_REGIONSELECTED, reinterpret_cast<WPARAM>(window), kQvRegister,
                                      SMTO_NOTIMEOUTIFNOTHUNG, 5000, &result)) {
        PrintLine("register\tfailed");
      } else {
        PrintFormat("register\t%lu\n", static_cast<unsigned long>(result));
      }
      return 0;
    }
    case WM_REGIONSELECTED: {
      // Decoded here as the panel decodes it: four signed 16-bit words.
      const DWORD low = static_cast<DWORD>(wParam), high = static_cast<DWORD>(lParam);
      PrintFormat("region\t%d,%d,%d,%d\t%s\n", static_cast<short>(LOWORD(low)), static_cast<short>(HIWORD(low)),
                  static_cast<short>(LOWORD(high)), static_cast<short>(HIWORD(high)),
                  Panel.hang ? "hang" : (Panel.answer ? "1" : "0"));
      if (Panel.hang) {
        Sleep(8000);
        PrintLine("woke");
      }
      return Panel.answer;
    }
    default:
      return StandInDefault(window, message, wParam, lParam);
  }
}

int PanelWindow(int argc, char** argv) {
  DWORD ms = 60000;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--answer") == 0 && i + 1 < argc) {
      ++i;
      if (std::strcmp(argv[i], "hang") == 0) Panel.hang = true;
      else Panel.answer = std::atol(argv[i]);
    } else if (std::strcmp(argv[i], "--ms") == 0 && i + 1 < argc) {
      ms = ParseMs(argc, argv, ++i, ms);
    } else {
      return Fail("unexpected argument \"%s\"", argv[i]);
    }
  }
  return RunStandIn("FrimbolaPanelStandIn", "Frimbola", WS_POPUP, PanelProc, ms);
}

// The time from Qv's request message to its overlay on the screen: until the overlay
// is visible, and until a message sent to it comes back, which Qv's thread answers
// only once it has painted the overlay and waits for input again.
int QvOverlayTime(int, char**) {
  HWND qv = FindWindowA(kQvClassName, nullptr);
  if (!qv) return Fail("no Qv window");
  LARGE_INTEGER frequency, start, shown, painted;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(qv, WM_REGIONSELECTED, 0, kQvRequest, SMTO_NORMAL, 5000, &result)) return Fail("no answer");
  HWND overlay = nullptr;
  for (;;) {
    overlay = FindWindowA("Qv Sentaku", nullptr);
    if (overlay && IsWindowVisible(overlay)) break;
    QueryPerformanceCounter(&shown);
    if (shown.QuadPart - start.QuadPart > frequency.QuadPart * 10) return Fail("no overlay within 10 s");
    Sleep(1);
  }
  QueryPerformanceCounter(&shown);
  SendMessageTimeoutA(overlay, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
  QueryPerformanceCounter(&painted);
  const auto ms = [&](const LARGE_INTEGER& at) {
    return static_cast<long>((at.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
  };
  PrintFormat("shown\t%ld\tpainted\t%ld\n", ms(shown), ms(painted));
  return 0;
}

const DriverCommand kCommands[] = {
    {"qv", "[--report L,T,R,B]... [--ms MS]   a window of class \"Qv Touroku Kurasu\" that prints \"ready<TAB>HWND\", "
           "then per message 1104 \"message<TAB>WPARAM<TAB>LPARAM\"; a request (0, 2) sends the panel that registered "
           "the next rectangle (screen coordinates) and prints \"report<TAB>L,T,R,B<TAB>RESULT\" (\"report<TAB>none\" "
           "when none is left); ends on WM_CLOSE or after MS (60000)", QvWindow},
    {"qv-panel", "[--answer 1|0|hang] [--ms MS]   a stand-in GIF panel: prints \"ready<TAB>HWND\", registers with Qv "
                 "(\"register<TAB>RESULT\", or none), then per report \"region<TAB>L,T,R,B<TAB>ANSWER\" (signed); answers "
                 "ANSWER (1), or sleeps 8 s first (hang, then \"woke\"); ends on WM_CLOSE or after MS (60000)", PanelWindow},
    {"qv-overlay-time", "   asks Qv for a selection and prints \"shown<TAB>MS<TAB>painted<TAB>MS\": the time until its "
                        "overlay is visible and until it has been painted", QvOverlayTime},
};

}  // namespace

std::span<const DriverCommand> CompanionCommands() { return kCommands; }
