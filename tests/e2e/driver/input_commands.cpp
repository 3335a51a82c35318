// Real keyboard input through SendInput: under Wine it passes the X server's
// keyboard path, so RegisterHotKey sees it as it sees a user's key press.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/e2e/driver/driver.h"

namespace {

struct NamedKey {
  const char* name;
  WORD key;
};

const NamedKey kKeys[] = {
    {"ctrl", VK_CONTROL}, {"shift", VK_SHIFT}, {"alt", VK_MENU},     {"esc", VK_ESCAPE}, {"return", VK_RETURN},
    {"down", VK_DOWN},    {"up", VK_UP},       {"space", VK_SPACE},  {"tab", VK_TAB},
    {"left", VK_LEFT},    {"right", VK_RIGHT},
};

// "ctrl", "F12", "A", "7" or a number.
bool ParseKey(const char* text, WORD* key) {
  for (const NamedKey& named : kKeys) {
    if (_stricmp(named.name, text) == 0) return *key = named.key, true;
  }
  if ((text[0] == 'F' || text[0] == 'f') && text[1]) {
    int number = std::atoi(text + 1);
    if (number >= 1 && number <= 24) return *key = static_cast<WORD>(VK_F1 + number - 1), true;
  }
  if (text[0] && !text[1] && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
    return *key = static_cast<WORD>(text[0]), true;
  }
  long long value = 0;
  if (ParseNumber(text, &value) && value > 0 && value < 256) return *key = static_cast<WORD>(value), true;
  return false;
}

INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Presses the keys in order and releases them in reverse: "keys ctrl F12" is Ctrl+F12.
int Keys(int argc, char** argv) {
  if (argc < 1) return Fail("keys needs at least one key");
  std::vector<WORD> keys;
  for (int i = 0; i < argc; ++i) {
    WORD key = 0;
    if (!ParseKey(argv[i], &key)) return Fail("not a key: \"%s\"", argv[i]);
    keys.push_back(key);
  }
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(KeyInput(key, false));
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) inputs.push_back(KeyInput(*it, true));
  UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  if (sent != inputs.size()) return Fail("SendInput sent %u of %u events (%lu)", sent, static_cast<unsigned>(inputs.size()), GetLastError());
  return 0;
}

// The program's default hot key.
int HotKey(int, char**) {
  char ctrl[] = "ctrl";
  char f12[] = "F12";
  char* keys[] = {ctrl, f12};
  return Keys(2, keys);
}

INPUT MouseInput(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return input;
}

// A mouse event that carries its own position. Under Wine a pointer warp reaches the
// program by another path than the input queue, and on a busy machine motion left over
// from an earlier gesture can move the pointer back before a press sent without a
// position arrives: the press would land at the old place. Absolute coordinates are
// normalised to the primary screen and rounded up, so that the (x * width) >> 16 of
// Windows and Wine gives the pixel back; points off the primary screen go as before.
INPUT MouseAt(DWORD flags, int x, int y) {
  INPUT input = MouseInput(flags);
  const long long width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (x >= 0 && y >= 0 && x < width && y < height) {
    input.mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.mi.dx = static_cast<LONG>((x * 65536LL + width - 1) / width);
    input.mi.dy = static_cast<LONG>((y * 65536LL + height - 1) / height);
  }
  return input;
}

// The pointer to a screen point (menus and dialogs that open at the cursor read it),
// and a move there through the input queue.
bool PointerTo(int x, int y) {
  if (!SetCursorPos(x, y)) return Fail("SetCursorPos failed (%lu)", GetLastError()), false;
  INPUT move = MouseAt(MOUSEEVENTF_MOVE, x, y);
  if (SendInput(1, &move, sizeof move) != 1) return Fail("SendInput failed (%lu)", GetLastError()), false;
  return true;
}

bool SendMouse(DWORD flags, int x, int y) {
  INPUT input = MouseAt(flags, x, y);
  if (SendInput(1, &input, sizeof input) != 1) return Fail("SendInput failed (%lu)", GetLastError()), false;
  return true;
}

// A mouse click by real input at a screen point (the pointer moves there first). The
// button can stay down a while, as a user's does, for code that looks at the button
// state when the press arrives.
int ClickAt(int x, int y, bool right, DWORD holdMs) {
  if (!PointerTo(x, y) || !SendMouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, x, y)) return 1;
  if (holdMs) Sleep(holdMs);
  return SendMouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, x, y) ? 0 : 1;
}

bool ParseClickOptions(int argc, char** argv, int first, bool* right, DWORD* holdMs) {
  *right = false;
  *holdMs = 0;
  for (int i = first; i < argc; ++i) {
    if (std::strcmp(argv[i], "right") == 0) *right = true;
    else if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc) *holdMs = ParseMs(argc, argv, ++i, 0);
    else return Fail("unknown click option \"%s\"", argv[i]), false;
  }
  return true;
}

// Another program's hot key: registered for MS while the driver serves its messages.
int HoldHotKey(int argc, char** argv) {
  long long modifiers = 0, key = 0, ms = 0;
  if (argc < 3 || !ParseNumber(argv[0], &modifiers) || !ParseNumber(argv[1], &key) || !ParseNumber(argv[2], &ms)) {
    return Fail("hold-hotkey needs MODIFIERS KEY MS");
  }
  HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (!RegisterHotKey(window, 1, static_cast<UINT>(modifiers), static_cast<UINT>(key))) {
    DestroyWindow(window);
    return Fail("the hot key is not free (%lu)", GetLastError());
  }
  PrintLine("registered");
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < static_cast<DWORD>(ms)) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(20);
  }
  UnregisterHotKey(window, 1);
  DestroyWindow(window);
  return 0;
}

int Pointer(int argc, char** argv) {
  long long x = 0, y = 0;
  if (argc < 2 || !ParseNumber(argv[0], &x) || !ParseNumber(argv[1], &y)) return Fail("pointer needs X Y");
  if (!SetCursorPos(static_cast<int>(x), static_cast<int>(y))) return Fail("SetCursorPos failed (%lu)", GetLastError());
  return 0;
}

int Click(int argc, char** argv) {
  long long x = 0, y = 0;
  bool right;
  DWORD holdMs;
  if (argc < 2 || !ParseNumber(argv[0], &x) || !ParseNumber(argv[1], &y)) return Fail("click needs X Y");
  if (!ParseClickOptions(argc, argv, 2, &right, &holdMs)) return 1;
  return ClickAt(static_cast<int>(x), static_cast<int>(y), right, holdMs);
}

// A drag by real input: the button goes down at the first point, the pointer moves to
// the second in steps (each a move a program sees with the button down), and the
// button comes up there.
int Drag(int argc, char** argv) {
  long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (argc < 4 || !ParseNumber(argv[0], &x1) || !ParseNumber(argv[1], &y1) || !ParseNumber(argv[2], &x2) ||
      !ParseNumber(argv[3], &y2)) {
    return Fail("drag needs X1 Y1 X2 Y2");
  }
  constexpr int kSteps = 8;
  const int startX = static_cast<int>(x1), startY = static_cast<int>(y1);
  if (!PointerTo(startX, startY) || !SendMouse(MOUSEEVENTF_LEFTDOWN, startX, startY)) return 1;
  int x = startX, y = startY;
  for (int step = 1; step <= kSteps; ++step) {
    Sleep(30);
    x = static_cast<int>(x1 + (x2 - x1) * step / kSteps);
    y = static_cast<int>(y1 + (y2 - y1) * step / kSteps);
    if (!PointerTo(x, y)) return 1;
  }
  Sleep(100);
  return SendMouse(MOUSEEVENTF_LEFTUP, x, y) ? 0 : 1;
}

// Two clicks by real input, close enough in time to be a double click.
int DoubleClick(int argc, char** argv) {
  long long x = 0, y = 0;
  if (argc < 2 || !ParseNumber(argv[0], &x) || !ParseNumber(argv[1], &y)) return Fail("double-click needs X Y");
  const int px = static_cast<int>(x), py = static_cast<int>(y);
  if (!PointerTo(px, py)) return 1;
  INPUT inputs[] = {MouseAt(MOUSEEVENTF_LEFTDOWN, px, py), MouseAt(MOUSEEVENTF_LEFTUP, px, py),
                    MouseAt(MOUSEEVENTF_LEFTDOWN, px, py), MouseAt(MOUSEEVENTF_LEFTUP, px, py)};
  if (SendInput(4, inputs, sizeof(INPUT)) != 4) return Fail("SendInput failed (%lu)", GetLastError());
  return 0;
}

// The virtual desktop's taskbar draws the tray icons at its right end, the first
// added right-most, without a window per icon: the click goes to that spot.
int TrayClick(int argc, char** argv) {
  bool right;
  DWORD holdMs;
  if (!ParseClickOptions(argc, argv, 0, &right, &holdMs)) return 1;
  HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  RECT rect{};
  if (!taskbar || !IsWindowVisible(taskbar) || !GetWindowRect(taskbar, &rect)) return Fail("no visible taskbar");
  return ClickAt(rect.right - 10, (rect.top + rect.bottom) / 2, right, holdMs);
}

const DriverCommand kCommands[] = {
    {"hotkey", "   Ctrl+F12 by SendInput", HotKey},
    {"click", "X Y [right] [--hold MS]   moves the pointer to the screen point and clicks", Click},
    {"pointer", "X Y   moves the pointer to the screen point (menus and dialogs open there)", Pointer},
    {"hold-hotkey", "MODIFIERS KEY MS   registers the hot key for MS (prints \"registered\"), as another program would",
     HoldHotKey},
    {"drag", "X1 Y1 X2 Y2   presses the left button at the first point, moves to the second in steps, releases", Drag},
    {"double-click", "X Y   moves the pointer there and double-clicks by real input", DoubleClick},
    {"tray-click", "[right] [--hold MS]   clicks the right-most icon of the taskbar's tray", TrayClick},
    {"keys", "KEY...   presses the keys in order, releases them in reverse (ctrl shift alt esc return F1..F24 A..Z 0..9 or a code)", Keys},
};

}  // namespace

std::span<const DriverCommand> InputCommands() { return kCommands; }
