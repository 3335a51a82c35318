// The program's shell modules driven directly: folder checks, the settings file,
// the folder hand-over from another process, the main window's release of the
// frame list, the output folder's dressing, the launcher list and dialog placement.
#include <objbase.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/main_window.h"
#include "app/paths.h"
#include "app/output_folder.h"
#include "app/settings.h"
#include "capture/frame_store.h"
#include "companion/companion.h"
#include "tests/program/program_paths.h"
#include "tests/support/test_frames.h"
#include "ui/dialog_placement.h"
#include "ui/display_text.h"

namespace {

std::string Folder(const std::string& name) {
  std::string path = WindowsPath(TempPath(name));
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

TEST(IsUsableFolder, NormalisesUsableFoldersAndRefusesTheRest) {
  std::string existing = Folder("usable");
  // An existing folder of 255 characters: usable only if its backslash fits the 256 bytes.
  std::string longest = existing + "\\" + std::string(255 - existing.size() - 1, 'y');
  std::string nearly = existing + "\\" + std::string(254 - existing.size() - 1, 'z');
  ASSERT_TRUE(CreateDirectoryA(longest.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(nearly.c_str(), nullptr));
  struct Case {
    std::string path;
    int result;
    std::string after;
  } cases[] = {
      {"C:\\", 1, "C:\\"},
      {existing, 1, existing + "\\"},
      {existing + "\\", 1, existing + "\\"},
      {existing + "\\missing", 0, existing + "\\missing"},
      {existing + "\\missing\\", 0, existing + "\\missing\\"},
      {"\\\\server\\share\\x", 0, "\\\\server\\share\\x"},
      {longest, 0, longest},
      {longest + "\\", 0, longest + "\\"},
      {nearly, 1, nearly + "\\"},
      {"C:", 0, "C:"},
      {"", 0, ""},
      {"C:\\" + std::string(253, 'x'), 0, "C:\\" + std::string(253, 'x')},
  };
  for (const Case& c : cases) {
    char path[kPathSize + 8] = {};
    std::strncpy(path, c.path.c_str(), sizeof path - 1);
    EXPECT_EQ(IsUsableFolder(path), c.result) << c.path;
    EXPECT_EQ(std::string(path), c.after) << c.path;
  }
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { UseOwnOutputFolder("settings"); }
};

TEST_F(SettingsFile, ValuesOfAnyTextReadSafely) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"abc", 0}, {"42abc", 42}, {"-7", -7}, {"99999999999999999999", 2147483647}, {"", 0}, {"\x81\x40", 0},
  };
  for (const Case& c : cases) {
    WritePrivateProfileStringA("option", "jpegquality", c.text, GetIniPath());
    EXPECT_EQ(ReadIniInt("option", "jpegquality", 80), c.value) << c.text;
  }
  EXPECT_EQ(ReadIniInt("option", "missing", 1001), 1001);

  std::string longText(300, '7');
  WritePrivateProfileStringA("option", "prefix", longText.c_str(), GetIniPath());
  char prefix[12];
  ReadIniText("option", "prefix", "A", prefix, sizeof prefix);
  EXPECT_EQ(std::string(prefix), std::string(11, '7'));

  RECT rect = {1, 2, 3, 4};
  WritePrivateProfileStringA("window", "rect", "10,20,300", GetIniPath());
  ReadWindowRect(&rect);
  EXPECT_TRUE(rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0);
  RECT saved = {-5, 6, 700, 800};
  WriteWindowRect(&saved);
  ReadWindowRect(&rect);
  EXPECT_TRUE(EqualRect(&rect, &saved));
}

// A text longer than its buffer keeps only whole characters, from the settings file
// and from a control alike, under code page 932 and (test "program_cp1252") 1252.
// The buffers start full of 'Z': when the last character does not fit, Wine reports
// a byte it never wrote, so whatever the buffer held there would otherwise end the
// text.
TEST_F(SettingsFile, TextsLongerThanTheirBufferEndOnAWholeCharacter) {
  const std::string a = "\x82\xa0";  // "あ"
  auto repeat = [](const std::string& text, int times) {
    std::string result;
    while (times-- > 0) result += text;
    return result;
  };
  struct Case {
    std::string value;
    std::size_t size;
    std::string read;
  } cases[] = {
      {repeat(a, 32), 64, repeat(a, 31)},
      {"x" + repeat(a, 32), 64, "x" + repeat(a, 31)},
      {repeat(a, 6), 12, repeat(a, 5)},
      {"A" + repeat(a, 6), 12, "A" + repeat(a, 5)},
      {std::string(300, '7'), 12, std::string(11, '7')},
      {"A" + a, 12, "A" + a},
  };
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
  const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(1000));
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 100, 20, window, id, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value.size()) + " bytes into " + std::to_string(c.size));
    WritePrivateProfileStringA("option", "credittitle", c.value.c_str(), GetIniPath());
    char buffer[80];
    std::memset(buffer, 'Z', sizeof buffer);
    ReadIniText("option", "credittitle", "", buffer, c.size);
    EXPECT_EQ(std::string(buffer), c.read);

    SetControlText(window, 1000, c.value.c_str());
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(ReadControlText(window, 1000, buffer, c.size), static_cast<int>(c.read.size()));
    EXPECT_EQ(std::string(buffer), c.read);
  }
  DestroyWindow(window);
}

// The output folder is a path for the file functions, in the system's code page: its
// last letter goes only when it is the first half of one of that code page's
// characters. Under 1252, "C:\Café" keeps its é (0xE9, a Shift-JIS lead byte).
TEST_F(SettingsFile, TheOutputFolderIsCutInTheSystemsCodePage) {
  const bool japanese = GetACP() == 932;
  struct Case {
    std::string saved;
    std::string read;
  } cases[] = {
      {"C:\\Caf\xe9", japanese ? "C:\\Caf" : "C:\\Caf\xe9"},
      {"C:\\\x8e\xca\x90\x5e", "C:\\\x8e\xca\x90\x5e"},  // 写真 under 932; four letters under 1252
      {"C:\\x\x8e", japanese ? "C:\\x" : "C:\\x\x8e"},
  };
  for (const Case& c : cases) {
    WriteOutputFolderSetting(c.saved.c_str());
    char folder[kPathSize];
    ReadOutputFolderSetting(folder);
    EXPECT_EQ(std::string(folder), c.read) << c.saved;
  }
}

// The main window as the program makes it, for the messages another process sends.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseOwnOutputFolder("main-window");
    window_ = OpenMainWindow();
    ASSERT_TRUE(window_);
    Drain();
  }
  void TearDown() override {
    if (IsWindow(window_)) DestroyWindow(window_);
    Drain();
  }
  // Takes the posted messages off the queue and returns the private ones seen.
  DWORD Drain() {
    DWORD seen = 0;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_SHOWTRAYMENU) seen |= 1;
      if (message.message == WM_OPENSETTINGS) seen |= 2;
      if (message.message == WM_QUIT) seen |= 4;
    }
    return seen;
  }
  HWND window_ = nullptr;
};

// The hand-over text lies at the very end of a page followed by an inaccessible
// one: reading one byte past cbData faults.
TEST_F(MainWindowTest, FolderHandOverIsReadWithinItsLength) {
  std::string folder = Folder("handover") + "\\";
  SetOutputFolder("C:\\");
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  auto* pages = static_cast<char*>(VirtualAlloc(nullptr, system.dwPageSize * 2, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_TRUE(pages);
  DWORD old;
  VirtualProtect(pages + system.dwPageSize, system.dwPageSize, PAGE_NOACCESS, &old);

  // Without its terminator: the text is exactly cbData bytes.
  char* text = pages + system.dwPageSize - folder.size();
  std::memcpy(text, folder.data(), folder.size());
  COPYDATASTRUCT data = {0, static_cast<DWORD>(folder.size()), text};
  SendMessageA(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  EXPECT_EQ(std::string(GetOutputFolder()), folder);
  EXPECT_EQ(Drain(), 1u);  // the tray menu, as for every hand-over without the settings request

  // A text that fills its 256 bytes without a terminator is too long: only the settings request counts.
  SetOutputFolder("C:\\");
  char* full = pages + system.dwPageSize - kPathSize;
  std::memset(full, 'x', kPathSize);
  std::memcpy(full, "C:\\", 3);
  COPYDATASTRUCT tooLong = {1, kPathSize, full};
  SendMessageA(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&tooLong));
  EXPECT_EQ(std::string(GetOutputFolder()), "C:\\");
  EXPECT_EQ(Drain(), 2u);

  // No data at all.
  COPYDATASTRUCT empty = {0, 0, nullptr};
  SendMessageA(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty));
  EXPECT_EQ(std::string(GetOutputFolder()), "C:\\");
  VirtualFree(pages, 0, MEM_RELEASE);
}

TEST_F(MainWindowTest, DestructionLeavesTheFramesOfARunningBuild) {
  UseSettings({{"flags", "2"}});  // GIF mode
  HGLOBAL frame = MakeFlatFrame24(16, 16, {1, 2, 3}).release();
  SetPendingFrame(frame);
  StoreFrame(window_);
  const Recording recording = HoldRecording();
  DestroyWindow(window_);
  EXPECT_EQ(GetFrameCount(), 1);
  EXPECT_EQ(recording.frames[0], frame);
  EXPECT_EQ(PixelAt(frame, 0, 0), (Rgb{1, 2, 3}));
  ReleaseRecording();
  ClearFrameList();
  EXPECT_EQ(GetFrameCount(), 0);
  EXPECT_TRUE(Drain() & 4);
}

// Windows asks every program before the logon ends, and another may still refuse:
// the question only saves the counter, the recording and the window stay until
// the end is certain, and then the run's settings are written at once.
TEST_F(MainWindowTest, TheEndOfTheLogonWaitsUntilItIsCertain) {
  UseSettings({{"filecount", "1234"}, {"flags", "2"}});  // GIF mode
  SetPendingFrame(MakeFlatFrame24(16, 16, {1, 2, 3}).release());
  StoreFrame(window_);
  Drain();

  EXPECT_EQ(SendMessageA(window_, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  EXPECT_EQ(ReadIniInt("option", "filecount", 0), 1234);
  SendMessageA(window_, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_EQ(GetFrameCount(), 1);
  EXPECT_FALSE(Drain() & 4);

  AdvanceFileCount();
  SendMessageA(window_, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(GetFrameCount(), 0);
  EXPECT_EQ(ReadIniInt("option", "filecount", 0), 1235);
  EXPECT_EQ(ReadIniInt("option", "flags", 0), 2);
  EXPECT_TRUE(Drain() & 4);
}

// A tick of automatic capture that finds nothing to capture opens the warning box.
// While it is open, further ticks wait (no second box behind it), but the hot key
// still works: here it stops automatic capture, as the user would.
TEST_F(MainWindowTest, ATicksWarningBoxHoldsBackOnlyFurtherTicks) {
  UseSettings({{"flags", "4"}});  // the hot key starts and stops automatic capture
  StartAutoCapture();
  std::atomic<bool> done{false};
  std::set<HWND> boxes;
  std::thread closer([&] {
    DWORD firstSeen = 0;
    while (!done) {
      HWND box = FindWindowA("#32770", PROGRAM_NAME);
      if (box && boxes.insert(box).second) firstSeen = GetTickCount();
      // Long enough for the box's own message loop to dispatch what was posted.
      if (box && GetTickCount() - firstSeen > 500) PostMessageA(box, WM_COMMAND, IDOK, 0);
      Sleep(20);
    }
  });
  PostMessageA(window_, WM_HOTKEY, 1, 0);
  PostMessageA(window_, WM_TIMER, 3, 0);
  SendMessageA(window_, WM_TIMER, 3, 0);  // the tick: no player, nothing recorded
  done = true;
  closer.join();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(RunStateHas(RS_AUTOCAPTURE)) << "the hot key was shut out while the box was open";
}

// A taskbar of the test's own: Shell_NotifyIcon hands its requests to the top window
// of class "Shell_TrayWnd" by WM_COPYDATA (wParam the icon's window), and the answer
// is the request's result.
LRESULT trayAnswer = 0;
std::vector<HWND> trayRequests;
LRESULT CALLBACK StandInTrayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    trayRequests.push_back(reinterpret_cast<HWND>(wParam));
    return trayAnswer;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Pumps for up to ms, until the stand-in taskbar has had that many requests.
void PumpUntilTrayRequests(std::size_t requests, DWORD ms) {
  const DWORD start = GetTickCount();
  MSG message;
  while (trayRequests.size() < requests && GetTickCount() - start < ms) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(20);
  }
}

// At log-on the program may start before the taskbar, whose tray then refuses the
// icon. The window stays, with the command line's requests, and the icon comes with
// a later try or when the taskbar announces itself.
TEST_F(MainWindowTest, WithoutATrayTheWindowStaysAndTheIconComesLater) {
  DestroyWindow(window_);
  Drain();
  KeepTheTrayOpen();
  WNDCLASSA trayClass = {};
  trayClass.lpfnWndProc = StandInTrayProc;
  trayClass.hInstance = GetModuleHandleA(nullptr);
  trayClass.lpszClassName = "Shell_TrayWnd";
  ASSERT_TRUE(RegisterClassA(&trayClass));
  HWND tray = CreateWindowExA(0, "Shell_TrayWnd", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(FindWindowA("Shell_TrayWnd", nullptr), tray);
  trayAnswer = 0;
  trayRequests.clear();

  SetRunState(RS_CMDFOLDER | RS_DEFINE);  // a folder and "-define=" on the command line
  window_ = OpenMainWindow();
  ASSERT_TRUE(window_);
  ASSERT_EQ(trayRequests, std::vector<HWND>{window_});
  bool settingsAsked = false;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // The settings request is seen, not carried out: its dialog would wait for a person.
    if (message.message == WM_OPENSETTINGS) {
      settingsAsked = true;
      continue;
    }
    DispatchMessageA(&message);
  }
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_TRUE(settingsAsked);
  EXPECT_FALSE(RunStateHas(RS_RESTART));
  EXPECT_TRUE(RunStateHas(RS_CMDFOLDER) && RunStateHas(RS_DEFINE));

  // The next try, a few seconds on, finds the tray taking icons; then no more tries.
  trayAnswer = 1;
  PumpUntilTrayRequests(2, 5000);
  EXPECT_EQ(trayRequests, (std::vector<HWND>{window_, window_}));
  PumpUntilTrayRequests(3, 3000);
  EXPECT_EQ(trayRequests.size(), 2u);

  // A new taskbar has an empty tray: the icon goes in again.
  SendMessageA(window_, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_EQ(trayRequests.size(), 3u);

  DestroyWindow(window_);
  DestroyWindow(tray);
  UnregisterClassA("Shell_TrayWnd", GetModuleHandleA(nullptr));
}

TEST(OutputFolder, DesktopIniCarriesTheIconInEveryForm) {
  std::string folder = Folder("dressed") + "\\";
  char buffer[kPathSize];
  std::strcpy(buffer, folder.c_str());
  // "日本" in Shift-JIS: a program path with characters beyond ASCII.
  std::string icon = "C:\\\x93\xfa\x96\x7b\\frimbola.exe";
  SetFolderIcon(icon.c_str(), buffer);
  EXPECT_EQ(std::string(buffer), folder);

  std::string ini = folder + "Desktop.ini";
  char value[kPathSize];
  GetPrivateProfileStringA(".ShellClassInfo", "IconFile", "", value, sizeof value, ini.c_str());
  EXPECT_EQ(std::string(value), icon);
  GetPrivateProfileStringA(".ShellClassInfo", "IconIndex", "", value, sizeof value, ini.c_str());
  EXPECT_EQ(std::string(value), "0");
  GetPrivateProfileStringA(".ShellClassInfo.A", "IconFile", "", value, sizeof value, ini.c_str());
  EXPECT_EQ(std::string(value), icon);
  GetPrivateProfileStringA(".ShellClassInfo.W", "IconFile", "", value, sizeof value, ini.c_str());
  // UTF-7 codes the backslashes too: one run for "\\日本\\".
  EXPECT_EQ(std::string(value), "C:+AFxl5WcsAFw-frimbola.exe");
  EXPECT_EQ(GetFileAttributesA(ini.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(ToUtf7(""), nullptr);
}

TEST(OutputFolder, ShortcutReadsBackThroughTheShellLink) {
  std::string folder = Folder("linked") + "\\";
  std::string link = folder + "_tavelo.lnk";
  std::string target = "C:\\Program Files\\Frimbola\\tavelo.exe";
  ASSERT_EQ(CreateShortcut(link.c_str(), target.c_str()), S_OK);

  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  IShellLinkA* shellLink = nullptr;
  IPersistFile* file = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                             reinterpret_cast<void**>(&shellLink)),
            S_OK);
  ASSERT_EQ(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
  wchar_t widePath[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, widePath, MAX_PATH);
  ASSERT_EQ(file->Load(widePath, STGM_READ), S_OK);
  char text[MAX_PATH];
  int index = -1;
  shellLink->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
  EXPECT_EQ(std::string(text), target);
  shellLink->GetArguments(text, MAX_PATH);
  EXPECT_EQ(std::string(text), link);
  shellLink->GetDescription(text, MAX_PATH);
  EXPECT_EQ(std::string(text), "Frimbola");
  shellLink->GetIconLocation(text, MAX_PATH, &index);
  EXPECT_EQ(std::string(text), target);
  EXPECT_EQ(index, 1);
  file->Release();
  shellLink->Release();
  CoUninitialize();
}

TEST(Companion, LauncherListAndExchangePathLiveInTheDataFolder) {
  char appData[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, appData, CSIDL_APPDATA, TRUE));
  std::string qv = std::string(appData) + "\\Qv\\";
  CreateDirectoryA(qv.c_str(), nullptr);
  ASSERT_TRUE(SetAppDataFolder(qv.c_str()));
  std::string list = qv + "$exec-list.txt";
  WriteFileBytes(list, {'1', '\t', 'a', '\r', '\n', '3', '5', '\t', 'o', 'l', 'd', '\r', '\n', '9', '\t', 'z'});

  ASSERT_EQ(RegisterInExecList(), 1);
  char exePath[MAX_PATH];
  GetModuleFileNameA(nullptr, exePath, MAX_PATH);
  std::string expected = "1\ta\r\n35\tFrimbola\tFrimbola(アニメGIF作成)\t\"" + std::string(exePath) + "\"\r\n9\tz";
  std::vector<std::uint8_t> bytes = ReadFileBytes(list);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  char path[256];
  ASSERT_EQ(GetPindleGifPath(path), 1);
  EXPECT_EQ(std::string(path), qv + "$pindle.gif");
  DeleteFileA(list.c_str());
}

// The list belongs to the companions too: an empty or missing one gets the program's
// line alone, but one that is there and cannot be read whole (here a companion holds
// it open for writing and lets nobody read) is left exactly as it is.
TEST(Companion, ALauncherListThatCannotBeReadWholeIsLeftAlone) {
  const std::string folder = UseOwnOutputFolder("launcher");
  const std::string list = folder + "$exec-list.txt";
  char exePath[MAX_PATH];
  GetModuleFileNameA(nullptr, exePath, MAX_PATH);
  const std::string line = "35\tFrimbola\tFrimbola(アニメGIF作成)\t\"" + std::string(exePath) + "\"\r\n";
  const std::string theirs = "1\tQv\r\n2\tPindle\r\n";
  struct Case {
    const char* name;
    bool exists;
    std::string content;
    bool held;
    int result;
    std::string after;
  } cases[] = {
      {"missing", false, "", false, 1, line},
      {"empty", true, "", false, 1, line},
      {"held by a companion", true, theirs, true, 0, theirs},
      {"readable", true, theirs, false, 1, theirs + line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileA(list.c_str());
    if (c.exists) WriteFileBytes(list, std::vector<std::uint8_t>(c.content.begin(), c.content.end()));
    HANDLE holder = c.held ? CreateFileA(list.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr)
                           : INVALID_HANDLE_VALUE;
    ASSERT_EQ(holder != INVALID_HANDLE_VALUE, c.held);
    EXPECT_EQ(RegisterInExecList(), c.result);
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(list);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.after);
  }
}

TEST(DialogPlacement, CentresOnTheCursorAndStaysOnTheMonitor) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    POINT cursor;
    POINT topLeft;
  } cases[] = {
      {{screenWidth / 2, screenHeight / 2}, {screenWidth / 2 - 100, screenHeight / 2 - 50}},
      {{screenWidth - 1, screenHeight - 1}, {screenWidth - 200, screenHeight - 100}},
      {{0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SetCursorPos(c.cursor.x, c.cursor.y));
    PlaceDialogAtCursor(window);
    RECT placed;
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, c.topLeft.x) << c.cursor.x;
    EXPECT_EQ(placed.top, c.topLeft.y) << c.cursor.y;
  }
  DestroyWindow(window);

  RECT outside = {-30000, -30000, -29000, -29000};
  RECT monitor;
  GetMonitorRectOfRect(&monitor, &outside);
  EXPECT_EQ(monitor.left, 0);
  EXPECT_EQ(monitor.right, screenWidth);
  EXPECT_EQ(monitor.bottom, screenHeight);
}

}  // namespace
