// The tray menu: built anew at each press of the tray icon, at the cursor, with
// items that follow the state (hot key, automatic capture, recorded frames).
#include "app/tray_menu.h"

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/main_window.h"
#include "app/menu_text.h"
#include "app/paths.h"
#include "app/run_state.h"
#include "app/settings.h"
#include "capture/frame_store.h"
#include "capture/player_capture.h"
#include "platform/scoped_win.h"
#include "res/resource.h"
#include "ui/about_box.h"
#include "ui/dialog_placement.h"
#include "ui/display_text.h"
#include "ui/gif_panel.h"

namespace {

enum MenuItem : UINT {
  kItemCapture = 1,
  kItemQuit = 2,
  kItemRestart = 4,
  kItemStartAuto = 6,
  kItemStopOrBuild = 7,
  kItemOpenFolder = 8,
  kItemSettings = 10,
  kItemManual = 11,
  kItemClearFrames = 13,
  kItemOpenPanel = 14,
  kItemAbout = 15,
  kItemCloseMenu = 99,
};

// The manual ships beside the program; a copy left without it opens the help server's.
const char kManualFile[] = "help.html";
const char kManualAddress[] = "https://help.drennic.example/frimbola/help.html";

// The click that closed a menu outside it must not reopen one when it lands on the
// tray icon or the panel.
bool MenuDismissedByClick = false;
DWORD MenuDismissTime = 0;

HWND MenuAnchor = nullptr;

// The anchor is the menu's owner: a tiny transparent popup placed at the cursor
// that can take the foreground, so the menu closes when the user clicks elsewhere.
INT_PTR CALLBACK AnchorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      PlaceDialogAtCursor(dialog);
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) DestroyWindow(dialog);
      return 0;
    case WM_DESTROY:
      if (MenuAnchor == dialog) MenuAnchor = nullptr;
      return 0;
  }
  return 0;
}

std::string AutoCaptureText(const char* action) {
  char interval[32];
  std::snprintf(interval, sizeof interval, "[%dms毎]>", GetIntervalTimer());
  std::string text = "自動キャプチャー";
  text += interval;
  text += action;
  if (HasOption(OF_HOTKEYTOGGLE)) AppendHotKeyText(&text, GetHotKey(), GetHotKeyModifiers());
  return text;
}

std::string CountedText(const char* text) {
  char count[16];
  std::snprintf(count, sizeof count, "%d]", GetFrameCount());
  return std::string(text) + count;
}

HMENU BuildMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  auto add = [menu](UINT id, const std::string& text) { AppendMenuText(menu, id, text.c_str()); };
  auto separator = [menu] { AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); };

  std::string capture = "キャプチャー ";
  if (!HasOption(OF_HOTKEYTOGGLE)) AppendHotKeyText(&capture, GetHotKey(), GetHotKeyModifiers());
  add(kItemCapture, capture);
  const int frames = GetFrameCount();
  if (RunStateHas(RS_AUTOCAPTURE))
    add(kItemStopOrBuild, AutoCaptureText("終了"));
  else if (frames <= 0)
    add(kItemStartAuto, AutoCaptureText("開始"));
  else
    add(kItemStopOrBuild, CountedText("アニメGIFを作成する["));
  if (frames > 0) add(kItemClearFrames, CountedText("アニメGIF用に記録している画像をクリアする["));
  if (HasOption(OF_GIFMODE)) add(kItemOpenPanel, "アニメGIFコントロールを開く");
  separator();
  add(kItemOpenFolder, NextFileItemText(GetFilePrefix(), GetFileCount(), GetSavedFileCount()));
  separator();
  add(kItemSettings, "設定ボックスを開く");
  add(kItemManual, "説明書を開く");
  add(kItemAbout, "『" PROGRAM_NAME "』について");
  separator();
  add(kItemRestart, "リスタート");
  add(kItemQuit, "『" PROGRAM_NAME "』を終了する");
  add(kItemCloseMenu, "メニューを閉じる");
  return menu;
}

// Gives the anchor the keyboard focus although another program is in front.
void TakeFocus(HWND anchor) {
  HWND foreground = GetForegroundWindow();
  DWORD other = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
  DWORD self = GetCurrentThreadId();
  if (!other || other == self) return;
  ScopedThreadInput attached(self, other);
  if (attached.ok()) SetFocus(anchor);
}

void OpenManual() {
  char path[kPathSize] = {};
  const char* manual = kManualAddress;
  if (AppendPath(path, GetExeFolder()) && AppendPath(path, kManualFile)) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) manual = path;
  }
  ShellExecuteA(nullptr, "open", manual, nullptr, nullptr, SW_SHOW);
}

void Act(UINT id, HWND owner) {
  switch (id) {
    case kItemCapture:
      if (CaptureFrame()) SetRunState(RS_STOREPENDING);
      break;
    case kItemQuit:
      PostMessageA(owner, WM_CLOSE, 0, 0);
      break;
    case kItemRestart:
      SetRunState(RS_RESTART);
      PostMessageA(owner, WM_CLOSE, 0, 0);
      break;
    case kItemStartAuto:
      StartAutoCapture();  // its first interval starts again when the menu is gone
      break;
    case kItemStopOrBuild:
      StopAutoCapture();
      if (HasOption(OF_GIFMODE)) PostMessageA(owner, WM_BUILDGIF, 0, 0);
      break;
    case kItemOpenFolder:
      ShellExecuteA(owner, "open", GetOutputFolder(), nullptr, nullptr, SW_SHOW);
      break;
    case kItemSettings:
      PostMessageA(owner, WM_OPENSETTINGS, 0, 0);
      break;
    case kItemManual:
      OpenManual();
      break;
    case kItemClearFrames:
      if (RunStateHas(RS_AUTOCAPTURE)) StopAutoCapture();
      ClearFrameList();
      NotifyGifPanel();
      break;
    case kItemOpenPanel:
      OpenGifPanel();
      break;
    case kItemAbout:
      ShowAboutBox(owner);
      break;
    default:
      NoteMenuDismissal();
      break;
  }
}

}  // namespace

bool MenuJustDismissed() {
  if (!MenuDismissedByClick) return false;
  MenuDismissedByClick = false;
  return GetTickCount() - MenuDismissTime < 1000;
}

void NoteMenuDismissal() {
  if ((GetAsyncKeyState(VK_RBUTTON) & 0x8000) || (GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
    MenuDismissTime = GetTickCount();
    MenuDismissedByClick = true;
  }
}

void ShowTrayMenu(HWND owner) {
  if (MenuJustDismissed()) return;
  CloseGifPanel();
  RunStateScope busy(RS_BUSY);
  if (RunStateHas(RS_AUTOCAPTURE)) PauseAutoCaptureTimer();  // capture pauses while the menu is open

  POINT cursor = {};
  GetCursorPos(&cursor);
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
  MenuAnchor = CreateProgramDialog(IDD_MENUANCHOR, owner, AnchorProc, 0);
  if (MenuAnchor) TakeFocus(MenuAnchor);

  if (HMENU menu = BuildMenu()) {
    UINT id = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0,
                                               MenuAnchor ? MenuAnchor : owner, nullptr));
    Act(id, owner);
    DestroyMenu(menu);
  }
  if (MenuAnchor) DestroyWindow(MenuAnchor);

  if (RunStateHas(RS_AUTOCAPTURE)) RestartAutoCaptureTimer();  // a full interval after the menu
}
