// The GIF control panel: a small topmost tool window that records from the screen.
// Five icon buttons start and stop automatic capture, take one frame, clear the
// recording, build the GIF and ask the region-selection companion for a region;
// with the credit screen on a box above them holds the credit title. The caption
// counts the frames, the letter keys work on a focused button, and a right click
// opens the panel's menu. The recording itself belongs to the frame store and the
// main window: the panel only asks them.
#include "ui/gif_panel.h"

#include <shellapi.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "app/app.h"
#include "app/main_window.h"
#include "app/paths.h"
#include "app/run_state.h"
#include "app/settings.h"
#include "app/tray_menu.h"
#include "capture/frame_store.h"
#include "capture/player_capture.h"
#include "companion/companion.h"
#include "platform/scoped.h"
#include "platform/scoped_win.h"
#include "res/resource.h"
#include "ui/dialog_placement.h"
#include "ui/display_text.h"
#include "ui/tool_hints.h"

namespace {

HWND GifPanel = nullptr;

// The buttons in their row, each with its icon; the first four forward their keys.
struct PanelButton {
  int id;
  int icon;
};
const PanelButton kButtons[] = {
    {IDC_PANEL_AUTOCAPTURE, IDI_AUTOCAPTURE}, {IDC_PANEL_ONEFRAME, IDI_ONEFRAME}, {IDC_PANEL_CLEAR, IDI_CLEARFRAMES},
    {IDC_PANEL_BUILD, IDI_BUILDGIF},          {IDC_PANEL_REGION, IDI_REGION},
};
constexpr int kKeyButtons = 4;
ScopedIcon buttonIcons[std::size(kButtons)];
WNDPROC previousButtonProcs[kKeyButtons] = {};
WNDPROC previousTitleBoxProc = nullptr;

// The keys of a focused button, each standing for a button (disabled ones too).
struct PanelKey {
  WPARAM key;
  int id;
};
const PanelKey kKeys[] = {
    {'Z', IDC_PANEL_AUTOCAPTURE}, {VK_NUMPAD0, IDC_PANEL_AUTOCAPTURE}, {'X', IDC_PANEL_ONEFRAME},
    {VK_NUMPAD1, IDC_PANEL_ONEFRAME}, {'C', IDC_PANEL_CLEAR},          {VK_NUMPAD9, IDC_PANEL_CLEAR},
    {'V', IDC_PANEL_BUILD},           {VK_NUMPAD3, IDC_PANEL_BUILD},
};

enum MenuItem : UINT {
  kItemOpenFolder = 1,
  kItemQuit = 2,
  kItemSettings = 10,
  kItemCloseMenu = 99,
};

ToolHintEntry HintTable[] = {
    {IDC_PANEL_AUTOCAPTURE, "自動キャプチャーの開始/停止のトグル動作です(Z,0)", nullptr, {}},
    {IDC_PANEL_ONEFRAME,
     "自動キャプチャー動作中であれば自動キャプチャーを停止します(X,1)\n自動キャプチャー停止中であれば1ショット録画します",
     nullptr, {}},
    {IDC_PANEL_CLEAR, "録画の記録をクリアします(C,9)", nullptr, {}},
    {IDC_PANEL_BUILD, "記録された録画からアニメGIFを作成します(V,3)", nullptr, {}},
    {IDC_PANEL_REGION, "ブラウザなどの動画をキャプチャーするためにQvを起動します\nQvで切り取る矩形の左上端と右下の座標を決めます",
     nullptr, {}},
    {IDC_CREDITTITLE, "クレジット画面のタイトルを入力します", nullptr, {}},
    {0, nullptr, nullptr, {}},
};

bool HasTitleBox(HWND panel) { return GetDlgItem(panel, IDC_CREDITTITLE) != nullptr; }

int KeyButtonIndex(HWND button) {
  const int id = GetDlgCtrlID(button);
  for (int i = 0; i < kKeyButtons; ++i) {
    if (kButtons[i].id == id) return i;
  }
  return -1;
}

LRESULT CALLBACK KeyForwardingProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = KeyButtonIndex(button);
  WNDPROC previous = index >= 0 ? previousButtonProcs[index] : nullptr;
  if (message == WM_KEYUP) PostMessageW(GetParent(button), WM_KEYUP, wParam, lParam);
  // The letters are the panel's shortcuts, not mnemonics the dialog would look for.
  if (message == WM_GETDLGCODE && previous) return CallWindowProcW(previous, button, message, wParam, lParam) | DLGC_WANTCHARS;
  return previous ? CallWindowProcW(previous, button, message, wParam, lParam)
                  : DefWindowProcW(button, message, wParam, lParam);
}

// A click into the title box takes the clipboard's text as the title.
LRESULT CALLBACK TitleBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP) PostMessageW(GetParent(box), WM_PASTETITLE, 0, 0);
  return previousTitleBoxProc ? CallWindowProcW(previousTitleBoxProc, box, message, wParam, lParam)
                              : DefWindowProcW(box, message, wParam, lParam);
}

WNDPROC Subclass(HWND control, WNDPROC procedure) {
  if (!control) return nullptr;
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

void Unsubclass(HWND control, WNDPROC* previous) {
  if (control && *previous) SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*previous));
  *previous = nullptr;
}

// The stored rectangle's place, moved onto the monitor that holds it: its right and
// bottom edges inside first, then its left and top edges, which win on a monitor
// smaller than the panel.
void PlacePanel(HWND panel) {
  RECT stored;
  ReadWindowRect(&stored);
  RECT current;
  if (stored.right - stored.left <= 0 || stored.bottom - stored.top <= 0 || !GetWindowRect(panel, &current)) {
    PlaceDialogAtCursor(panel);
    return;
  }
  RECT monitor;
  GetMonitorRectOfRect(&monitor, &stored);
  const int width = current.right - current.left, height = current.bottom - current.top;
  int left = stored.left, top = stored.top;
  if (left + width > monitor.right) left = monitor.right - width;
  if (left < monitor.left) left = monitor.left;
  if (top + height > monitor.bottom) top = monitor.bottom - height;
  if (top < monitor.top) top = monitor.top;
  SetWindowPos(panel, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnInitDialog(HWND panel) {
  GifPanel = panel;
  ClearCaptureRegion();
  ClearCentreWindow();
  HWND titleBox = GetDlgItem(panel, IDC_CREDITTITLE);
  previousTitleBoxProc = Subclass(titleBox, TitleBoxProc);
  QvRegisterWindow(panel);
  PlacePanel(panel);
  SetWindowPos(panel, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  MeasureToolHintTable(panel, HintTable);
  StartToolHints(panel, HintTable);
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    buttonIcons[i].reset(static_cast<HICON>(
        LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(kButtons[i].icon), IMAGE_ICON, 16, 16, 0)));
    SendDlgItemMessageW(panel, kButtons[i].id, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(buttonIcons[i].get()));
  }
  if (titleBox) {
    LimitControlText(panel, IDC_CREDITTITLE, kCreditTitleBytes);
    char title[kCreditTitleBytes + 1];
    ReadCreditTitleSetting(title);
    SetControlText(panel, IDC_CREDITTITLE, title);
  }
  for (int i = 0; i < kKeyButtons; ++i) {
    previousButtonProcs[i] = Subclass(GetDlgItem(panel, kButtons[i].id), KeyForwardingProc);
  }
  PostMessageW(panel, WM_PANELUPDATE, 0, 0);
}

void OnDestroy(HWND panel) {
  Unsubclass(GetDlgItem(panel, IDC_CREDITTITLE), &previousTitleBoxProc);
  RECT rect;
  if (GetWindowRect(panel, &rect)) WriteWindowRect(&rect);
  if (HasTitleBox(panel)) {
    char title[kCreditTitleBytes + 1];
    ReadControlText(panel, IDC_CREDITTITLE, title, sizeof title);
    WriteCreditTitleSetting(title);
  }
  QvUnregisterWindow(panel);
  GifPanel = nullptr;
  ClearCaptureRegion();
  StopToolHints();
  // The buttons let go of their icons before the icons go.
  for (const PanelButton& button : kButtons) SendDlgItemMessageW(panel, button.id, BM_SETIMAGE, IMAGE_ICON, 0);
  for (ScopedIcon& icon : buttonIcons) icon.reset();
  for (int i = 0; i < kKeyButtons; ++i) Unsubclass(GetDlgItem(panel, kButtons[i].id), &previousButtonProcs[i]);
}

void OnPanelUpdate(HWND panel) {
  const int count = GetFrameCount();
  EnableWindow(GetDlgItem(panel, IDC_PANEL_CLEAR), count > 1);
  EnableWindow(GetDlgItem(panel, IDC_PANEL_BUILD), count > 1);
  char caption[64];
  std::snprintf(caption, sizeof caption, PROGRAM_NAME "%s (%d/%d)", HasCaptureRegion() ? ":Qv" : "", count,
                kFrameListSize);
  SetWindowTitle(panel, caption);
}

// While a build runs it works on the recording and its progress dialog belongs to the
// panel: nothing here may free a frame or close the panel until it is over.
bool Building() { return RunStateHas(RS_BUILDING); }

void OnCommand(HWND panel, int id) {
  switch (id) {
    case IDCANCEL:  // Esc and the close box
      if (!Building()) DestroyWindow(panel);
      break;
    case IDC_PANEL_AUTOCAPTURE:
      if (RunStateHas(RS_AUTOCAPTURE)) {
        StopAutoCapture();
        PostMessageW(panel, WM_PANELUPDATE, 0, 0);
      } else {
        StartAutoCapture();
      }
      break;
    case IDC_PANEL_ONEFRAME:
      if (RunStateHas(RS_AUTOCAPTURE)) {
        StopAutoCapture();
        PostMessageW(panel, WM_PANELUPDATE, 0, 0);
      } else if (CaptureFrame()) {
        SetRunState(RS_STOREPENDING);
      }
      break;
    case IDC_PANEL_CLEAR:
      if (Building()) break;
      if (RunStateHas(RS_AUTOCAPTURE)) StopAutoCapture();
      ClearFrameList();
      PostMessageW(panel, WM_PANELUPDATE, 0, 0);
      break;
    case IDC_PANEL_BUILD:
      if (GetFrameCount() < 1) break;
      if (RunStateHas(RS_AUTOCAPTURE)) StopAutoCapture();
      PostMessageW(GetMainWindow(), WM_BUILDGIF, 0, 0);
      break;
    case IDC_PANEL_REGION:
      QvRequestRegion();
      break;
    case IDC_CREDITTITLE:
      break;
  }
}

void OnTitleChange(HWND panel) { HoldControlText(panel, IDC_CREDITTITLE, kCreditTitleBytes); }

void OnKeyUp(HWND panel, WPARAM key) {
  for (const PanelKey& entry : kKeys) {
    if (entry.key == key) {
      PostMessageW(panel, WM_COMMAND, static_cast<WPARAM>(entry.id), 0);
      return;
    }
  }
}

HMENU BuildPanelMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  AppendMenuText(menu, kItemOpenFolder, "出力フォルダを開く");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuText(menu, kItemSettings, "設定ボックスを開く");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuText(menu, kItemQuit, "『" PROGRAM_NAME "』を終了する");
  AppendMenuText(menu, kItemCloseMenu, "メニューを閉じる");
  return menu;
}

UINT ShowPanelMenu(HWND panel) {
  // The quit choice would free the recording, and Esc on the menu's owner would take
  // the progress dialog with it: no menu until the build is over.
  if (Building() || RunStateHas(RS_BUSY)) return 0;
  if (MenuJustDismissed()) return 0;
  const bool capturing = RunStateHas(RS_AUTOCAPTURE);
  if (capturing) PauseAutoCaptureTimer();  // capture pauses while the menu is open
  UINT choice = 0;
  {
    RunStateScope busy(RS_BUSY);
    if (HMENU menu = BuildPanelMenu()) {
      POINT cursor = {};
      GetCursorPos(&cursor);
      // The owner in front, so that a click elsewhere closes the menu.
      SetForegroundWindow(panel);
      choice = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, panel, nullptr));
      DestroyMenu(menu);
    }
  }
  if (RunStateHas(RS_AUTOCAPTURE)) RestartAutoCaptureTimer();  // a full interval after the menu
  NoteMenuDismissal();
  return choice;
}

void OnContextMenu(HWND panel) {
  switch (ShowPanelMenu(panel)) {
    case kItemOpenFolder:
      ShellExecuteA(panel, "explore", GetOutputFolder(), nullptr, nullptr, SW_SHOWNORMAL);
      break;
    case kItemSettings:
      DestroyWindow(panel);
      SetRunState(RS_REOPENPANEL);
      PostMessageW(GetMainWindow(), WM_OPENSETTINGS, 0, 0);
      break;
    case kItemQuit:
      DestroyWindow(panel);
      PostMessageW(GetMainWindow(), WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

// The clipboard's text as the title: its first line, at most 63 bytes. The block
// comes from another program and is read within its size. The clipboard is emptied
// once its text was taken (an empty text leaves the title as it is).
void OnPasteTitle(HWND panel) {
  ScopedClipboard clipboard(panel);
  if (!clipboard.ok()) return;
  HANDLE block = GetClipboardData(CF_UNICODETEXT);
  if (!block) return;
  {
    ScopedGlobalLock lock(block);
    if (!lock) return;
    const auto* text = reinterpret_cast<const wchar_t*>(lock.data());
    const std::size_t limit = GlobalSize(block) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < limit && text[length] && text[length] != L'\r' && text[length] != L'\n') ++length;
    const std::string line = ShiftJisFromWide(std::wstring(text, length).c_str());
    char title[kCreditTitleBytes + 1];
    if (CreditTitleFromText(line.data(), line.size(), title) > 0) SetControlText(panel, IDC_CREDITTITLE, title);
  }
  EmptyClipboard();
}

// The desktop is no window to record from: the desktop window itself, or the shell's
// window of the desktop icons (the program manager, or the worker window that holds
// the icons' view behind a slide show).
bool IsDesktop(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  return !root || root == GetDesktopWindow() || root == GetShellWindow() ||
         FindWindowExW(root, nullptr, L"SHELLDLL_DefView", nullptr) != nullptr;
}

// A rectangle marked with the region-selection companion, in screen coordinates: four
// signed 16-bit values (a monitor left of or above the primary one has negative ones).
// The window under its centre is photographed from then on, cut to the rectangle.
// A refused rectangle ends the region marked before. The answer goes back to the
// companion: 1 when the rectangle was taken.
LRESULT OnRegionSelected(HWND panel, WPARAM wParam, LPARAM lParam) {
  const int left = static_cast<short>(LOWORD(wParam)), top = static_cast<short>(HIWORD(wParam));
  const int right = static_cast<short>(LOWORD(lParam)), bottom = static_cast<short>(HIWORD(lParam));
  ClearCaptureRegion();
  PostMessageW(panel, WM_PANELUPDATE, 0, 0);
  if (right <= left || bottom <= top) return 0;
  const POINT centre{left + (right - left) / 2, top + (bottom - top) / 2};
  HWND window = WindowFromPoint(centre);
  if (!window || IsDesktop(window)) return 0;
  POINT corners[2] = {{left, top}, {right, bottom}};
  if (!ScreenToClient(window, &corners[0]) || !ScreenToClient(window, &corners[1])) return 0;
  SetCaptureRegion(window, RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
  return 1;
}

INT_PTR CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(panel);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_CREDITTITLE && HIWORD(wParam) == EN_CHANGE) OnTitleChange(panel);
      else OnCommand(panel, LOWORD(wParam));
      return TRUE;
    case WM_KEYUP:
      OnKeyUp(panel, wParam);
      return TRUE;
    case WM_CONTEXTMENU:
      OnContextMenu(panel);
      return TRUE;
    case WM_PANELUPDATE:
      OnPanelUpdate(panel);
      return TRUE;
    case WM_PASTETITLE:
      OnPasteTitle(panel);
      return TRUE;
    case WM_REGIONSELECTED:
      SetWindowLongPtrW(panel, DWLP_MSGRESULT, OnRegionSelected(panel, wParam, lParam));
      return TRUE;
    case WM_DESTROY:
      OnDestroy(panel);
      return 0;
  }
  return FALSE;
}

}  // namespace

HWND GetGifPanel() { return GifPanel; }

void OpenGifPanel() {
  if (GifPanel) return;
  CreateProgramDialog(HasOption(OF_CREDIT) ? IDD_GIFPANEL_CREDIT : IDD_GIFPANEL, GetMainWindow(), PanelProc, 0);
}

void CloseGifPanel() {
  if (GifPanel) DestroyWindow(GifPanel);
}

void NotifyGifPanel() {
  if (GifPanel) PostMessageW(GifPanel, WM_PANELUPDATE, 0, 0);
}
