// The tray menu: open it through the tray callback, read its items, choose one.
// Items are read by the probe DLL inside the program (menu_probe.h); an item is
// chosen as a user would with the keyboard: posted arrow keys and a posted Enter
// reach TrackPopupMenu's own message loop, so TPM_RETURNCMD returns the item's id.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "tests/e2e/driver/driver.h"
#include "tests/e2e/driver/probe/menu_probe.h"

namespace {

// One line of the probe's answer: a line of just "-" is a separator, any other line starts with
// the item's id, and the whole line is kept to be printed back unchanged.
struct MenuItem {
  bool separator;
  unsigned id;
  std::string line;  // "ID<TAB>TEXT..." in UTF-8
};

// The program's visible popup menu window (class "#32768").
HWND FindOpenMenu(const void* context) {
  // The context is a pointer to a process id, so that this function fits the callback form WaitFor
  // takes.
  DWORD programPid = *static_cast<const DWORD*>(context);
  // Top-level menu windows are walked one after another, each search starting after the last one
  // found; menus of other processes are passed over.
  for (HWND window = nullptr; (window = FindWindowExA(nullptr, window, "#32768", nullptr)) != nullptr;) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (IsWindowVisible(window) && pid == programPid) return window;
  }
  return nullptr;
}

// Returns the desktop window, a handle that is never null, once the process shows no menu, so
// WaitFor can wait for a menu to close.
HWND NoOpenMenu(const void* context) { return FindOpenMenu(context) ? nullptr : GetDesktopWindow(); }

bool ProgramPid(HWND mainWindow, DWORD* pid) {
  *pid = 0;
  GetWindowThreadProcessId(mainWindow, pid);
  // A zero id means the handle named no window.
  return *pid != 0;
}

bool ReadItems(HWND menuWindow, std::vector<MenuItem>* items) {
  HMODULE probe = LoadProbe();
  if (!probe) return Fail("cannot load %s (%lu)", FRIMBOLA_PROBE_DLL, GetLastError()), false;
  auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(probe, FRIMBOLA_PROBE_HOOK)));
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ProbeBlock), FRIMBOLA_PROBE_BLOCK);
  auto* block = mapping ? static_cast<ProbeBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(ProbeBlock))) : nullptr;
  bool ok = false;
  if (!hook || !block) {
    Fail("probe set-up failed (%lu)", GetLastError());
  } else {
    // Cleared before the hook is set, so a value left in the shared block cannot pass for this
    // answer; the probe sets it to 1 once it has written the text.
    block->ready = 0;
    DWORD thread = GetWindowThreadProcessId(menuWindow, nullptr);
    // The hook is set only on the menu's thread and removed right after the send, whether the send
    // answered or timed out.
    if (HHOOK installed = SetWindowsHookExA(WH_CALLWNDPROC, hook, probe, thread)) {
      DWORD_PTR result = 0;
      // The registered message makes the hook run inside the menu's process; the send's result is
      // ignored and the ready flag alone decides.
      SendMessageTimeoutA(menuWindow, RegisterWindowMessageA(FRIMBOLA_PROBE_MESSAGE), 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
      UnhookWindowsHookEx(installed);
      ok = block->ready == 1;
      if (!ok) Fail("the probe did not answer from the menu's process");
    } else {
      Fail("SetWindowsHookEx failed (%lu)", GetLastError());
    }
  }
  if (ok) {
    // The block holds length bytes of text, one item per '\n'-ended line.
    std::string text(block->text, block->length);
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      std::string line = text.substr(start, end - start);
      start = end + 1;
      MenuItem item{line == "-", 0, line};
      // strtoul stops at the tab, so "42<TAB>Open" gives id 42; a line without leading digits
      // gives 0.
      if (!item.separator) item.id = static_cast<unsigned>(std::strtoul(line.c_str(), nullptr, 10));
      items->push_back(item);
    }
  }
  // Reached on success and on failure alike, so the view, the mapping and the probe are always
  // released.
  if (block) UnmapViewOfFile(block);
  if (mapping) CloseHandle(mapping);
  FreeLibrary(probe);
  return ok;
}

// Opens the tray menu as a press on the tray icon does, unless one is open already.
// Another program's (its window of class className) is waited for: the scenario
// opens it, by a click on its tray icon.
HWND OpenTrayMenu(DWORD* pid, const char* className = "FrimBola") {
  HWND mainWindow = FindWindowA(className, nullptr);
  if (!mainWindow || !ProgramPid(mainWindow, pid)) return Fail("no main window of class \"%s\"", className), nullptr;
  // A menu that is already open is used as it is, not opened a second time.
  if (HWND open = FindOpenMenu(pid)) return open;
  // For another program's class nothing is posted: the scenario opens that menu itself.
  if (std::strcmp(className, "FrimBola") != 0) {
    HWND menu = WaitFor(10000, FindOpenMenu, pid);
    if (!menu) Fail("no menu of \"%s\" opened within 10 s", className);
    return menu;
  }
  // Posted rather than sent, so the driver goes straight on to waiting for the menu while the
  // program handles the tray callback.
  PostMessageA(mainWindow, WM_TRAYNOTIFY, 0, WM_RBUTTONDOWN);
  HWND menu = WaitFor(10000, FindOpenMenu, pid);
  if (!menu) Fail("the tray menu did not open within 10 s");
  return menu;
}

bool CloseMenu(HWND menu, const DWORD* pid) {
  // Esc is posted to the menu window itself; success counts only once no menu of the process is
  // visible.
  PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  if (!WaitFor(10000, NoOpenMenu, pid)) return Fail("the menu did not close within 10 s"), false;
  return true;
}

int TrayMenu(int argc, char** argv) {
  // Only the first argument is looked at for --keep-open.
  bool keepOpen = argc > 0 && std::strcmp(argv[0], "--keep-open") == 0;
  DWORD pid = 0;
  HWND menu = OpenTrayMenu(&pid);
  std::vector<MenuItem> items;
  if (!menu || !ReadItems(menu, &items)) return 1;
  for (const MenuItem& item : items) PrintLine(item.line);
  if (!keepOpen && !CloseMenu(menu, &pid)) return 1;
  return 0;
}

// A menu the program opened by itself (a folder handed over, WM_SHOWTRAYMENU).
int MenuWait(int argc, char** argv) {
  bool keepOpen = false;
  DWORD ms = 10000;
  const char* className = "FrimBola";
  // Any argument that is neither --keep-open nor --class goes to ParseMs as the wait in
  // milliseconds.
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep-open") == 0) keepOpen = true;
    else if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc) className = argv[++i];
    else ms = ParseMs(argc, argv, i, ms);
  }
  HWND mainWindow = FindWindowA(className, nullptr);
  DWORD pid = 0;
  if (!mainWindow || !ProgramPid(mainWindow, &pid)) return Fail("no main window of class \"%s\"", className);
  HWND menu = WaitFor(ms, FindOpenMenu, &pid);
  if (!menu) return Fail("no menu opened within %lu ms", ms);
  std::vector<MenuItem> items;
  if (!ReadItems(menu, &items)) return 1;
  for (const MenuItem& item : items) PrintLine(item.line);
  if (!keepOpen && !CloseMenu(menu, &pid)) return 1;
  return 0;
}

int MenuChoose(int argc, char** argv) {
  long long id = 0;
  if (argc < 1 || !ParseNumber(argv[0], &id)) return Fail("menu-choose needs an item id");
  // --class is recognised only directly after the id.
  const char* className = argc > 2 && std::strcmp(argv[1], "--class") == 0 ? argv[2] : "FrimBola";
  DWORD pid = 0;
  HWND menu = OpenTrayMenu(&pid, className);
  std::vector<MenuItem> items;
  if (!menu || !ReadItems(menu, &items)) return 1;
  // Arrow-down from "nothing selected" selects the first item and skips separators.
  int steps = 0;
  const MenuItem* chosen = nullptr;
  for (const MenuItem& item : items) {
    if (item.separator) continue;
    // Counts the non-separator items up to and including the chosen one: for items 10, -, 20, 30,
    // choosing 30 gives 3 steps, so the Downs select 10, then 20, then 30.
    ++steps;
    if (item.id == id) {
      chosen = &item;
      break;
    }
  }
  if (!chosen) {
    // The menu is closed first so that a failed choice does not leave it open.
    CloseMenu(menu, &pid);
    return Fail("the menu has no item %lld", id);
  }
  // Posted messages are handled in order, so every Down arrives before the Enter.
  for (int i = 0; i < steps; ++i) PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menu, WM_CHAR, '\r', 0);
  // The menu closing after Enter is taken as the sign that the item was chosen.
  if (!WaitFor(10000, NoOpenMenu, &pid)) return Fail("the menu did not close within 10 s after Enter");
  PrintLine(chosen->line);
  return 0;
}

int MenuClose(int, char**) {
  HWND mainWindow = FindWindowA("FrimBola", nullptr);
  DWORD pid = 0;
  if (!mainWindow || !ProgramPid(mainWindow, &pid)) return Fail("no main window of class \"FrimBola\"");
  HWND menu = FindOpenMenu(&pid);
  if (!menu) return Fail("no menu is open");
  return CloseMenu(menu, &pid) ? 0 : 1;
}

// main matches these names against the first command-line argument.
const DriverCommand kCommands[] = {
    {"tray-menu", "[--keep-open]   opens the menu by the tray callback, prints \"ID<TAB>TEXT\" lines, closes it", TrayMenu},
    {"menu-wait", "[MS] [--keep-open] [--class CLASS]   waits for the program (the one of main window class CLASS, "
                  "FrimBola) to open its menu by itself, prints and closes it", MenuWait},
    {"menu-choose", "ID [--class CLASS]   chooses an item of the open tray menu (opening Frimbola's first when needed; "
                    "another program's, of main window class CLASS, is waited for)", MenuChoose},
    {"menu-close", "   closes the open tray menu with Esc", MenuClose},
};

}  // namespace

std::span<const DriverCommand> MenuCommands() { return kCommands; }
