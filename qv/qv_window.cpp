#include "qv/qv_window.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "companion/exec_list.h"
#include "companion/qv_messages.h"
#include "companion/qv_region.h"
#include "platform/scoped.h"
#include "platform/scoped_win.h"
#include "platform/whole_file.h"
#include "qv/notice.h"
#include "qv/resource.h"
#include "qv/selection.h"

namespace {

// Posted to itself: the selection starts after the request has been answered, so the
// panel waiting in SendMessageTimeout is released at once.
constexpr UINT kStartSelection = WM_APP + 1;
constexpr UINT kTrayCallback = WM_APP + 2;
constexpr UINT kTrayId = 1;

enum MenuCommand : UINT {
  kCommandSelect = 1,
  kCommandQuit = 2,
  kCommandFirstEntry = 100,  // + the entry's index in LauncherEntries
};

HINSTANCE Instance = nullptr;
// The panel that reports go to: one at a time, the latest registration wins.
HWND Panel = nullptr;
// A selection, its report or its notice is under way: a further request waits for
// none of them and is dropped (each runs a message loop that would serve it).
bool Busy = false;
UINT TaskbarCreatedMessage = 0;
// The launcher list as the open menu shows it, read again each time it opens.
std::vector<ExecListEntry> LauncherEntries;

// A popup menu destroyed with DestroyMenu.
class ScopedMenu {
 public:
  ScopedMenu() : menu_(CreatePopupMenu()) {}
  ~ScopedMenu() {
    if (menu_) DestroyMenu(menu_);
  }
  ScopedMenu(const ScopedMenu&) = delete;
  ScopedMenu& operator=(const ScopedMenu&) = delete;
  HMENU get() const { return menu_; }

 private:
  HMENU menu_;
};

void AddTrayIcon(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = kTrayId;
  data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = kTrayCallback;
  data.hIcon = static_cast<HICON>(LoadImageW(Instance, MAKEINTRESOURCEW(IDI_QV), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  std::wcscpy(data.szTip, L"Qv");
  Shell_NotifyIconW(NIM_ADD, &data);
}

void RemoveTrayIcon(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = kTrayId;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

// "%APPDATA%\Qv\$exec-list.txt"; false when the folder is unknown or the path too long.
bool LauncherListPath(char* path) {
  char folder[MAX_PATH];
  if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_APPDATA, FALSE)) return false;
  const std::string full = std::string(folder) + "\\Qv\\$exec-list.txt";
  if (full.size() >= MAX_PATH) return false;
  std::memcpy(path, full.c_str(), full.size() + 1);
  return true;
}

std::vector<ExecListEntry> ReadLauncherList() {
  char path[MAX_PATH];
  if (!LauncherListPath(path)) return {};
  std::size_t length = 0;
  OwnedGlobal block(ReadWholeFile(path, &length));
  ScopedGlobalLock text(block.get());
  if (!text) return {};
  return ParseExecList(reinterpret_cast<const char*>(text.data()), length);
}

void StartLauncherEntry(const ExecListEntry& entry) {
  // CreateProcess splits a quoted program from its arguments itself, and may write
  // into the command line: a copy of its own.
  std::vector<char> commandLine(entry.command.begin(), entry.command.end());
  commandLine.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

// The rectangle to the registered panel; its answer 0 means it found no window there.
void ReportRegion(const RECT& rect) {
  if (Panel && !IsWindow(Panel)) Panel = nullptr;
  if (!Panel) {
    ShowNotice(kTextNoPanel);
    return;
  }
  DWORD_PTR answer = 0;
  // A panel that does not answer within 5 s is given up: Qv stays usable.
  if (!SendMessageTimeoutA(Panel, kQvMessage, PackQvPair(rect.left, rect.top),
                           static_cast<LPARAM>(PackQvPair(rect.right, rect.bottom)), SMTO_NOTIMEOUTIFNOTHUNG, 5000,
                           &answer)) {
    return;
  }
  if (answer == 0) ShowNotice(kTextNoWindow);
}

void RunSelection() {
  if (Busy) return;
  Busy = true;
  RECT rect{};
  switch (SelectRegion(Instance, &rect)) {
    case SelectionResult::kAccepted:
      ReportRegion(rect);
      break;
    case SelectionResult::kFailed:
      ShowNotice(kTextNoScreen);
      break;
    case SelectionResult::kCancelled:
      break;
  }
  Busy = false;
}

// ---- The window's handlers.

LRESULT OnQvMessage(HWND window, WPARAM wParam, LPARAM lParam) {
  HWND sender = reinterpret_cast<HWND>(wParam);
  switch (lParam) {
    case kQvRegister:
      if (!sender || !IsWindow(sender)) return 0;
      Panel = sender;
      return 1;
    case kQvUnregister:
      if (!sender || sender != Panel) return 0;
      Panel = nullptr;
      return 1;
    case kQvRequest:
      if (wParam != 0) return 0;
      PostMessageW(window, kStartSelection, 0, 0);
      return 1;
    default:
      return 0;
  }
}

void OnTrayMenu(HWND window) {
  if (Busy) return;
  ScopedMenu menu;
  if (!menu.get()) return;
  LauncherEntries = ReadLauncherList();
  AppendMenuW(menu.get(), MF_STRING, kCommandSelect, WideFromShiftJis(kTextSelectRegion).c_str());
  if (!LauncherEntries.empty()) AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
  for (std::size_t i = 0; i < LauncherEntries.size(); ++i) {
    AppendMenuW(menu.get(), MF_STRING, kCommandFirstEntry + i, WideFromShiftJis(LauncherEntries[i].text.c_str()).c_str());
  }
  AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu.get(), MF_STRING, kCommandQuit, WideFromShiftJis(kTextQuit).c_str());

  POINT point{};
  GetCursorPos(&point);
  // In the foreground, so that a click elsewhere closes the menu; WM_NULL after it,
  // so that the next open does not close at once.
  SetForegroundWindow(window);
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, window, nullptr));
  PostMessageW(window, WM_NULL, 0, 0);
  if (command == kCommandSelect) {
    PostMessageW(window, kStartSelection, 0, 0);
  } else if (command == kCommandQuit) {
    DestroyWindow(window);
  } else if (command >= kCommandFirstEntry && command - kCommandFirstEntry < LauncherEntries.size()) {
    StartLauncherEntry(LauncherEntries[command - kCommandFirstEntry]);
  }
}

void OnTrayCallback(HWND window, LPARAM lParam) {
  switch (LOWORD(lParam)) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnTrayMenu(window);
      break;
    default:
      break;
  }
}

void OnDestroy(HWND window) {
  RemoveTrayIcon(window);
  PostQuitMessage(0);
}

LRESULT CALLBACK QvProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kQvMessage:
      return OnQvMessage(window, wParam, lParam);
    case kStartSelection:
      RunSelection();
      return 0;
    case kTrayCallback:
      OnTrayCallback(window, lParam);
      return 0;
    case WM_DESTROY:
      OnDestroy(window);
      return 0;
    default:
      // A taskbar that starts (again) has no icons: ours goes back in.
      if (message == TaskbarCreatedMessage && TaskbarCreatedMessage != 0) {
        AddTrayIcon(window);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateQvWindow(HINSTANCE instance) {
  Instance = instance;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = QvProc;
  wc.hInstance = instance;
  wc.lpszClassName = kQvClassName;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QV));
  if (!RegisterClassExA(&wc)) return nullptr;
  TaskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");
  HWND window = CreateWindowExA(0, kQvClassName, "Qv", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  if (window) AddTrayIcon(window);
  return window;
}
