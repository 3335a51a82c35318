// Start-up and the main loop: one instance per user, the data and output folders,
// the settings held for the run, and the hidden main window, rebuilt on restart.
#include <io.h>
#include <shlobj.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/output_folder.h"
#include "app/paths.h"
#include "app/run_state.h"
#include "app/settings.h"
#include "companion/companion.h"
#include "gif/credit_screen.h"
#include "res/resource.h"
#include "ui/gif_panel.h"
#include "ui/tool_hints.h"

namespace {

const char kMainClass[] = "FrimBola";

// Hands the folder of the command line (or a request for the panel) to the
// instance that already runs.
void HandOver(HWND running, const char* folder) {
  if (RunStateHas(RS_CMDFOLDER)) {
    COPYDATASTRUCT data = {};
    data.dwData = RunStateHas(RS_DEFINE) ? 1 : 0;
    data.cbData = static_cast<DWORD>(std::strlen(folder) + 1);
    data.lpData = const_cast<char*>(folder);
    SendMessageA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  } else {
    PostMessageA(running, WM_OPENPANEL, 0, 0);
  }
}

// The data folder "...\Application Data\Qv\", made when it is not there yet, and
// the settings file in it.
bool PrepareDataFolder() {
  char folder[kPathSize];
  if (!GetShellFolderPath(CSIDL_APPDATA, folder)) {
    ShowWarning(kWarnSystemFault, nullptr);
    return false;
  }
  if (!AppendPath(folder, "\\Qv\\") || !SetAppDataFolder(folder) ||
      (_access(folder, 0) != 0 && !CreateDirectoryA(folder, nullptr))) {
    ShowWarning(kWarnFolderNotCreated, nullptr);
    return false;
  }
  return true;
}

// The pictures folder's "Frimbola", made and dressed when it is new.
bool UseDefaultOutputFolder(const char* exePath) {
  char folder[kPathSize];
  if (!GetShellFolderPath(CSIDL_MYPICTURES, folder)) {
    ShowWarning(kWarnSystemFault, nullptr);
    return false;
  }
  // Room for the whole folder, its final backslash included, or no folder: without
  // the backslash the files would land beside it as "...FrimbolaA0001001.jpg".
  if (!AppendPath(folder, "\\" PROGRAM_NAME "\\")) {
    ShowWarning(kWarnFolderNotCreated, nullptr);
    return false;
  }
  char* backslash = folder + std::strlen(folder) - 1;
  *backslash = 0;  // the folder functions take it without
  const bool exists = _access(folder, 0) == 0;
  if (!exists && !CreateDirectoryA(folder, nullptr)) {
    ShowWarning(kWarnFolderNotCreated, nullptr);
    return false;
  }
  *backslash = '\\';
  if (!exists) {
    SetFolderIcon(exePath, folder);
    char link[kPathSize];
    char target[kPathSize];
    if (std::snprintf(link, sizeof link, "%s_tavelo.lnk", folder) < kPathSize &&
        std::snprintf(target, sizeof target, "%stavelo.exe", GetExeFolder()) < kPathSize) {
      CreateShortcut(link, target);
    }
  }
  SetOutputFolder(folder);
  WriteOutputFolderSetting(folder);
  return true;
}

bool RegisterMainClass() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = ProgramInstance();
  windowClass.hIcon = LoadIconA(ProgramInstance(), MAKEINTRESOURCEA(IDI_FRIMBOLA));
  windowClass.lpszClassName = kMainClass;
  return RegisterClassA(&windowClass) != 0;
}

void RunMainLoop() {
  for (;;) {
    CreateWindowExA(0, kMainClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, ProgramInstance(), nullptr);
    // Wide messages: what a person types into the program's dialogs reaches them whole,
    // whatever the system's code page.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      // The control panel's keys: Esc closes it, Tab moves between its buttons.
      HWND panel = GetGifPanel();
      if (panel && IsDialogMessageW(panel, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (!RunStateHas(RS_RESTART)) return;
    ResetRunState();  // a restarted window starts fresh, with the same settings and folder
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  char folder[kPathSize] = {};
  bool define = false;
  ParseCommandLine(commandLine ? commandLine : "", folder, sizeof folder, &define);
  if (define) SetRunState(RS_DEFINE);
  if (folder[0] && IsUsableFolder(folder)) SetRunState(RS_CMDFOLDER);

  if (HWND running = FindWindowA(kMainClass, nullptr)) {
    HandOver(running, folder);
    return 0;
  }

  if (!PrepareDataFolder()) return 0;
  InstallCreditTemplate();
  ReadOptionFlags();

  char exePath[kPathSize];
  GetExecutablePath(exePath);
  if (!HasOption(OF_EXECLISTDONE)) {
    // The flag reaches the settings file at exit, so this happens at the first start only.
    SetOptionFlags(GetOptionFlags() | OF_EXECLISTDONE);
    RegisterInExecList();
  }
  if (!SetExeFolder(exePath)) {
    ShowWarning(kWarnSystemFault, nullptr);
    return 0;
  }

  // A folder from the command line holds for this run only and is never stored.
  if (!RunStateHas(RS_CMDFOLDER)) ReadOutputFolderSetting(folder);
  if (IsUsableFolder(folder)) {
    SetOutputFolder(folder);
  } else if (!UseDefaultOutputFolder(exePath)) {
    return 0;
  }

  ReadHeldSettings();
  if (!RegisterMainClass()) return 0;
  ReadToolHintSettings();
  InitCommonControls();

  RunMainLoop();

  DestroyToolHintWindow();
  SaveRunSettings();
  return 0;
}
