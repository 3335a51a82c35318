// The program's state for its tests: Windows spellings of the test's temp paths, a
// data folder, settings file and output folder of the test's own, the program as it
// is right after start, and its main window.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/main_window.h"
#include "app/paths.h"
#include "app/run_state.h"
#include "app/settings.h"
#include "capture/frame_store.h"
#include "tests/support/test_frames.h"

inline std::string WindowsPath(const std::string& path) {
  std::string result = path;
  for (char& c : result)
    if (c == '/') c = '\\';
  return result;
}

// Writes the keys into the settings file (section "option") and reads the option
// flags and the held settings again, as start-up does. Every test runs without a
// global hot key unless it writes one.
inline void UseSettings(std::initializer_list<std::pair<const char*, const char*>> keys = {}) {
  WritePrivateProfileStringA("option", "hotkey", "0", GetIniPath());
  for (const auto& [key, value] : keys) WritePrivateProfileStringA("option", key, value, GetIniPath());
  ReadOptionFlags();
  ReadHeldSettings();
}

// The program as right after start, in the temp folder name: it is the data folder
// and the output folder (with its backslash), its "frimbola.ini" starts empty, no
// run-state bit is set, nothing is recorded or pending.
inline std::string UseOwnOutputFolder(const std::string& name) {
  std::string folder = WindowsPath(TempPath(name));
  CreateDirectoryA(folder.c_str(), nullptr);
  folder += "\\";
  SetAppDataFolder(folder.c_str());
  SetOutputFolder(folder.c_str());
  DeleteFileA(GetIniPath());
  UseSettings();
  ResetRunState();
  DropPendingFrame();
  ClearFrameList();
  return folder;
}

// Under Wine without a window manager, the tray hides its window when its last icon
// goes, which waits two seconds for a window manager's answer: an icon of the tests'
// own stays in the tray for the whole run, so each main window's goes at once.
inline void KeepTheTrayOpen() {
  static const bool kept = [] {
    static NOTIFYICONDATAA keeper = {};
    keeper.cbSize = sizeof keeper;
    keeper.hWnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    keeper.uID = 1;
    keeper.uFlags = NIF_ICON;
    keeper.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    return Shell_NotifyIconA(NIM_ADD, &keeper) != 0;
  }();
  (void)kept;
}

// A main window as the program makes it (its class under a name of the tests'), with
// the settings the test has read.
inline HWND OpenMainWindow() {
  KeepTheTrayOpen();
  static const bool registered = [] {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "FrimBolaTest";
    return RegisterClassA(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExA(0, "FrimBolaTest", "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}
