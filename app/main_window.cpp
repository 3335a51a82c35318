// The hidden main window: the program's presence in the tray, its hot key and
// timers, its place in the clipboard-viewer chain, and the switchboard that turns
// the private messages into work.
#include "app/main_window.h"

#include <shellapi.h>

#include <cstring>

#include "app/app.h"
#include "app/paths.h"
#include "app/run_state.h"
#include "app/settings.h"
#include "app/tray_menu.h"
#include "capture/clipboard_intake.h"
#include "capture/frame_store.h"
#include "capture/player_capture.h"
#include "gif/anime_gif.h"
#include "res/resource.h"
#include "ui/gif_panel.h"
#include "ui/settings_dialog.h"

namespace {

HWND MainWindow = nullptr;

constexpr UINT kTrayIconId = 101;
constexpr int kHotKeyId = 1;
constexpr UINT_PTR kClipboardWaitTimer = 2;
constexpr UINT kClipboardWaitMs = 1000;
constexpr UINT_PTR kAutoCaptureTimer = 3;
constexpr UINT_PTR kTrayIconTimer = 4;   // another try at the tray icon
constexpr UINT kTrayIconRetryMs = 2000;

NOTIFYICONDATAA TrayIconData;
static_assert(sizeof(NOTIFYICONDATAA) == (sizeof(void*) == 4 ? 508 : 528), "the tray icon data the shell expects of this program");
HICON IdleIcon = nullptr;
HICON CaptureIcon = nullptr;
bool TrayIconShown = false;
bool HotKeyRegistered = false;
bool tickCaptureRunning = false;  // an automatic-capture tick is taking its frame
HWND NextClipboardViewer = nullptr;
// Sent by Explorer to every top-level window when its taskbar is made.
UINT TaskbarCreatedMessage = 0;

HICON LoadTrayIcon(int id) {
  return static_cast<HICON>(LoadImageA(ProgramInstance(), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
}

void ShowTrayIcon(HICON icon) {
  TrayIconData.hIcon = icon;
  if (!TrayIconShown) return;  // it comes with this picture when it is added
  TrayIconData.uFlags = NIF_ICON;
  Shell_NotifyIconA(NIM_MODIFY, &TrayIconData);
}

bool ModifierHeld() {
  return (GetAsyncKeyState(VK_SHIFT) & 0x8000) || (GetAsyncKeyState(VK_CONTROL) & 0x8000) ||
         (GetAsyncKeyState(VK_MENU) & 0x8000);
}

bool AddTrayIcon(HWND hwnd) {
  TrayIconData = {};
  TrayIconData.cbSize = sizeof TrayIconData;
  TrayIconData.hWnd = hwnd;
  TrayIconData.uID = kTrayIconId;
  TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  TrayIconData.uCallbackMessage = WM_TRAYNOTIFY;
  TrayIconData.hIcon = RunStateHas(RS_AUTOCAPTURE) ? CaptureIcon : IdleIcon;
  std::strcpy(TrayIconData.szTip, PROGRAM_NAME);
  if (Shell_NotifyIconA(NIM_ADD, &TrayIconData)) return true;
  // A shell that is busy starting answers with a time-out: wait and try again.
  while (GetLastError() == ERROR_TIMEOUT) {
    Sleep(1000);
    if (Shell_NotifyIconA(NIM_MODIFY, &TrayIconData) || Shell_NotifyIconA(NIM_ADD, &TrayIconData)) return true;
  }
  return false;
}

// Without a taskbar (at log-on the program may start before it) or with a shell
// that refuses, the window stays and works, and the icon is tried again every few
// seconds and whenever a taskbar announces itself with "TaskbarCreated".
void ShowInTray(HWND hwnd) {
  TrayIconShown = AddTrayIcon(hwnd);
  if (TrayIconShown) {
    KillTimer(hwnd, kTrayIconTimer);
  } else {
    SetTimer(hwnd, kTrayIconTimer, kTrayIconRetryMs, nullptr);
  }
}

LRESULT OnCreate(HWND hwnd) {
  MainWindow = hwnd;
  RegisterCaptureHotKey();
  NextClipboardViewer = SetClipboardViewer(hwnd);
  IdleIcon = LoadTrayIcon(IDI_FRIMBOLA);
  CaptureIcon = LoadTrayIcon(IDI_CAPTURING);
  TaskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");
  ShowInTray(hwnd);
  if (RunStateHas(RS_CMDFOLDER) && !RunStateHas(RS_DEFINE)) PostMessageA(hwnd, WM_SHOWTRAYMENU, 0, 0);
  if (RunStateHas(RS_DEFINE)) PostMessageA(hwnd, WM_OPENSETTINGS, 0, 0);
  PostMessageA(hwnd, WM_OPENPANEL, 0, 0);
  return 0;
}

void OnDestroy(HWND hwnd) {
  CloseGifPanel();
  KillTimer(hwnd, kAutoCaptureTimer);
  KillTimer(hwnd, kClipboardWaitTimer);
  KillTimer(hwnd, kTrayIconTimer);
  UnregisterCaptureHotKey();
  if (TrayIconShown) Shell_NotifyIconA(NIM_DELETE, &TrayIconData);
  TrayIconShown = false;
  if (IdleIcon) DestroyIcon(IdleIcon);
  if (CaptureIcon) DestroyIcon(CaptureIcon);
  IdleIcon = CaptureIcon = nullptr;
  if (NextClipboardViewer) ChangeClipboardChain(hwnd, NextClipboardViewer);
  NextClipboardViewer = nullptr;
  DropPendingFrame();
  ClearFrameList();  // leaves the list to a build that still runs
  MainWindow = nullptr;
  PostQuitMessage(0);
}

// A folder handed over by a second start. The text comes from another process:
// it is read within cbData only, whether or not it carries its terminator.
void OnCopyData(HWND hwnd, const COPYDATASTRUCT* data) {
  if (!data) return;
  if (data->lpData && data->cbData > 0) {
    const char* text = static_cast<const char*>(data->lpData);
    std::size_t limit = data->cbData < kPathSize ? data->cbData : kPathSize;
    std::size_t length = strnlen(text, limit);
    if (length < kPathSize) {
      char folder[kPathSize];
      std::memcpy(folder, text, length);
      folder[length] = 0;
      if (IsUsableFolder(folder)) {
        if (std::strcmp(folder, GetOutputFolder()) != 0) {
          if (RunStateHas(RS_AUTOCAPTURE)) StopAutoCapture();
          SetOutputFolder(folder);
        }
        if (data->dwData == 0) PostMessageA(hwnd, WM_SHOWTRAYMENU, 0, 0);
      }
    }
  }
  if (data->dwData == 1) PostMessageA(hwnd, WM_OPENSETTINGS, 0, 0);
}

void OnTimer(HWND hwnd, UINT_PTR id) {
  if (id == kTrayIconTimer) {
    ShowInTray(hwnd);
  } else if (id == kClipboardWaitTimer) {
    // The player's clipboard picture was awaited long enough (its copy key is still to come).
    KillTimer(hwnd, kClipboardWaitTimer);
    ClearRunState(RS_CLIPWAIT | RS_STOREPENDING);
  } else if (id == kAutoCaptureTimer) {
    if (RunStateHas(RS_BUSY | RS_STOREPENDING) || tickCaptureRunning) return;
    if (ModifierHeld()) return;  // the user is pressing a key combination: no frame now
    // The warning box of a failed capture dispatches the next ticks, which must not
    // open a second box behind the first. Only they are held back: the hot key and
    // the tray menu stay usable, so the user can stop automatic capture meanwhile.
    tickCaptureRunning = true;
    CaptureFrame();
    tickCaptureRunning = false;
  }
}

void OnHotKey(HWND hwnd) {
  if (RunStateHas(RS_BUSY)) return;
  if (RunStateHas(RS_AUTOCAPTURE)) {
    if (!HasOption(OF_HOTKEYTOGGLE)) return;
    StopAutoCapture();
    if (HasOption(OF_GIFMODE)) PostMessageA(hwnd, WM_BUILDGIF, 0, 0);
    return;
  }
  if (HasOption(OF_HOTKEYTOGGLE)) {
    StartAutoCapture();  // the first frame comes with the first tick
    return;
  }
  RunStateScope busy(RS_BUSY);
  if (CaptureFrame()) SetRunState(RS_STOREPENDING);
}

void OnShowTrayMenu(HWND hwnd) {
  if (RunStateHas(RS_BUILDING | RS_BUSY)) return;
  ShowTrayMenu(hwnd);
}

void OnFrameReady(HWND hwnd) {
  // The recording must not change under a build: the frame waits until it is over.
  if (RunStateHas(RS_BUILDING)) return;
  StoreFrame(hwnd);
  if (RunStateHas(RS_STOREPENDING)) {
    // The next automatic frame comes a full interval after this single one.
    if (RunStateHas(RS_AUTOCAPTURE)) RestartAutoCaptureTimer();
    ClearRunState(RS_STOREPENDING);
  }
}

// The settings dialog, while nothing else holds the program. Automatic capture stops
// for it; the hot key is given up so the dialog can test that very key, and taken
// again as the dialog left it.
void OnOpenSettings(HWND hwnd) {
  if (RunStateHas(RS_BUILDING)) return;
  if (RunStateHas(RS_AUTOCAPTURE)) StopAutoCapture();
  if (RunStateHas(RS_BUSY)) return;
  {
    RunStateScope busy(RS_BUSY);
    UnregisterCaptureHotKey();
    RunSettingsDialog(hwnd);
    RegisterCaptureHotKey();
  }
  // A panel that closed itself to open the settings comes back, in the layout the
  // flags now ask for.
  if (RunStateHas(RS_REOPENPANEL)) {
    ClearRunState(RS_REOPENPANEL);
    if (!GetGifPanel()) OpenGifPanel();
  }
}

void OnBuildGif(HWND hwnd) {
  CreateAnimeGif(hwnd);
  // A frame taken while the build ran (its WM_FRAMEREADY was refused) opens the next
  // recording; storing it also ends the single capture's hold on automatic capture.
  // A single capture whose frame is gone meanwhile holds automatic capture no longer.
  if (RunStateHas(RS_BUILDING)) return;
  if (HasPendingFrame()) {
    PostMessageA(hwnd, WM_FRAMEREADY, 0, 0);
  } else {
    ClearRunState(RS_STOREPENDING);
  }
}

}  // namespace

HWND GetMainWindow() { return MainWindow; }

int RegisterCaptureHotKey() {
  UnregisterCaptureHotKey();
  if (GetHotKey() == 0) return 0;
  if (!RegisterHotKey(MainWindow, kHotKeyId, static_cast<UINT>(GetHotKeyModifiers()), static_cast<UINT>(GetHotKey())))
    return 0;
  HotKeyRegistered = true;
  return 1;
}

void UnregisterCaptureHotKey() {
  if (!HotKeyRegistered) return;
  UnregisterHotKey(MainWindow, kHotKeyId);
  HotKeyRegistered = false;
}

void StartClipboardWait() {
  SetRunState(RS_CLIPWAIT);
  SetTimer(MainWindow, kClipboardWaitTimer, kClipboardWaitMs, nullptr);
}

void PauseAutoCaptureTimer() { KillTimer(MainWindow, kAutoCaptureTimer); }

void RestartAutoCaptureTimer() {
  KillTimer(MainWindow, kAutoCaptureTimer);
  SetTimer(MainWindow, kAutoCaptureTimer, static_cast<UINT>(GetIntervalTimer()), nullptr);
}

void StartAutoCapture() {
  SetRunState(RS_AUTOCAPTURE);
  ShowTrayIcon(CaptureIcon);
  RestartAutoCaptureTimer();
  NotifyGifPanel();
}

void StopAutoCapture() {
  KillTimer(MainWindow, kAutoCaptureTimer);
  ClearRunState(RS_AUTOCAPTURE);
  ShowTrayIcon(IdleIcon);
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(hwnd);
    case WM_DESTROY:
      OnDestroy(hwnd);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
      // Another program may still refuse the end of the logon: the recording stays
      // until it is certain.
      SaveFileCount();
      return TRUE;
    case WM_ENDSESSION:
      // After this answer the process may end without returning to the main loop,
      // so what the end of a run writes is written here.
      if (wParam) {
        SaveRunSettings();
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_COPYDATA:
      OnCopyData(hwnd, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      break;
    case WM_TIMER:
      OnTimer(hwnd, wParam);
      break;
    case WM_DRAWCLIPBOARD:
      if (NextClipboardViewer) SendMessageA(NextClipboardViewer, message, wParam, lParam);
      TakeClipboardFrame(hwnd);  // only while a player's picture is awaited
      return 1;
    case WM_CHANGECBCHAIN:
      if (reinterpret_cast<HWND>(wParam) == NextClipboardViewer)
        NextClipboardViewer = reinterpret_cast<HWND>(lParam);
      else if (NextClipboardViewer)
        SendMessageA(NextClipboardViewer, message, wParam, lParam);
      return 1;
    case WM_HOTKEY:
      OnHotKey(hwnd);
      break;
    case WM_SHOWTRAYMENU:
      OnShowTrayMenu(hwnd);
      break;
    case WM_TRAYNOTIFY:
      if (lParam == WM_LBUTTONDOWN || lParam == WM_RBUTTONDOWN) OnShowTrayMenu(hwnd);
      break;
    case WM_FRAMEREADY:
      OnFrameReady(hwnd);
      break;
    case WM_OPENPANEL:
      if (HasOption(OF_GIFMODE) && !GetGifPanel()) OpenGifPanel();
      break;
    case WM_BUILDGIF:
      OnBuildGif(hwnd);
      break;
    case WM_OPENSETTINGS:
      OnOpenSettings(hwnd);
      break;
    default:
      if (message == TaskbarCreatedMessage && message != 0) {
        ShowInTray(hwnd);  // a new taskbar has an empty tray
        return 0;
      }
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
