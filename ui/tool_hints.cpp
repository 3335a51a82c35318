#include "ui/tool_hints.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "platform/scoped_win.h"
#include "ui/dialog_placement.h"
#include "ui/display_text.h"

namespace {

// The settings block, as the registry value overrides it byte for byte.
struct ToolHintSettings {
  std::int32_t fontHeight;
  std::int32_t margin;      // between the border and the text, on every side
  std::int32_t gap;         // between the control's half height and the hint
  COLORREF textColour;
  COLORREF backgroundColour;
  COLORREF borderColour;
  std::uint32_t hoverDelay;  // ms the cursor must rest
  std::int32_t hintsOff;
};
static_assert(sizeof(ToolHintSettings) == 32, "the registry value's layout");

ToolHintSettings ToolHintInfo = {12, 3, 6, RGB(0, 0, 0), RGB(255, 255, 128), RGB(0, 0, 0), 1200, 0};

constexpr UINT kTimerPeriod = 100;
constexpr int kMostLines = 40;
constexpr int kRestSlack = 2;  // pixels the cursor may wander while it rests
const wchar_t kHintClass[] = L"QZ ToolHint";
const char kHintFace[] = "ＭＳ Ｐゴシック";

// What is tracked: one dialog with its table.
HWND trackedDialog = nullptr;
ToolHintEntry* trackedTable = nullptr;
int showingEntry = -1;
POINT restPoint = {0, 0};
DWORD restTick = 0;
UINT_PTR timer = 0;

// The hint window and what it shows.
HWND hintWindow = nullptr;
RECT hintRect = {0, 0, 0, 0};
struct HintLine {
  std::wstring text;  // empty lines are counted, not measured
};
HintLine hintLines[kMostLines];
int lineCount = 0;
int widestLine = 0;
int lineHeight = 0;
bool classRegistered = false;
bool showRunning = false;

HFONT CreateHintFont() {
  LOGFONTW font = {};
  font.lfHeight = ToolHintInfo.fontHeight;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfOutPrecision = OUT_TT_PRECIS;
  font.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
  WideFromShiftJis(kHintFace).copy(font.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

bool CursorInDialog(POINT* point, POINT* screen) {
  if (!GetCursorPos(screen)) return false;
  *point = *screen;
  return ScreenToClient(trackedDialog, point) != 0;
}

void ResetRest(POINT point) {
  restTick = GetTickCount();
  restPoint = point;
}

// The first entry (the table ends at the first one without text) whose rectangle
// holds the point, and whose control, or the dialog, is what the cursor is over.
int EntryUnderCursor(POINT point, POINT screen) {
  HWND under = WindowFromPoint(screen);
  for (int i = 0; trackedTable[i].text; ++i) {
    if (!PtInRect(&trackedTable[i].rect, point)) continue;
    return under == trackedTable[i].control || under == trackedDialog ? i : -1;
  }
  return -1;
}

void CALLBACK HintTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (!trackedDialog || !IsWindow(trackedDialog) || !trackedTable) return;
  if (ToolHintInfo.hintsOff || (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000)) {
    if (showingEntry >= 0) HideToolHint();
    restTick = GetTickCount();
    return;
  }
  POINT point, screen;
  if (!CursorInDialog(&point, &screen)) return;
  if (showingEntry < 0) {
    const bool resting = point.x >= 0 && point.y >= 0 && std::abs(point.x - restPoint.x) <= kRestSlack &&
                         std::abs(point.y - restPoint.y) <= kRestSlack;
    if (!resting) {
      ResetRest(point);
      return;
    }
    if (GetTickCount() - restTick < ToolHintInfo.hoverDelay) return;
  } else {
    if (PtInRect(&trackedTable[showingEntry].rect, point)) return;
    // Moved off the control: the next one shows at once, without a new wait.
    HideToolHint();
  }
  const int entry = EntryUnderCursor(point, screen);
  if (entry < 0) {
    ResetRest(point);
    return;
  }
  showingEntry = entry;
  ShowToolHint(trackedTable[entry].text, &trackedTable[entry].rect);
}

void PaintHint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  {
    ScopedGdiObject<HFONT> font(CreateHintFont());
    ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(ToolHintInfo.backgroundColour));
    ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, ToolHintInfo.borderColour));
    ScopedSelectObject selectedFont(dc, font.get());
    ScopedSelectObject selectedBrush(dc, brush.get());
    ScopedSelectObject selectedPen(dc, pen.get());
    SetTextColor(dc, ToolHintInfo.textColour);
    SetBkMode(dc, TRANSPARENT);
    const int margin = ToolHintInfo.margin;
    Rectangle(dc, 0, 0, widestLine + 2 * margin, lineHeight * lineCount + 2 * margin);
    for (int i = 0; i < lineCount; ++i) {
      const std::wstring& line = hintLines[i].text;
      if (line.empty()) continue;
      ExtTextOutW(dc, margin, margin + lineHeight * i, 0, nullptr, line.c_str(), static_cast<UINT>(line.size()),
                  nullptr);
    }
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK HintWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      hintWindow = window;
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
      return 0;
    case WM_NCHITTEST:
      // A hint lies over the controls below the one it explains (the panel's buttons
      // under its title box): a click on it reaches the control beneath.
      return HTTRANSPARENT;
    case WM_DESTROY:
      if (hintWindow == window) hintWindow = nullptr;
      SetRectEmpty(&hintRect);
      return 0;
    case WM_PAINT:
      PaintHint(window);
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The text split at "\n" into at most 40 lines; a final empty line does not count.
void SplitLines(const char* text) {
  lineCount = 0;
  const char* start = text;
  while (*start && lineCount < kMostLines) {
    const char* end = std::strchr(start, '\n');
    const std::string line = end ? std::string(start, end) : std::string(start);
    hintLines[lineCount++].text = WideFromShiftJis(line.c_str());
    if (!end) break;
    start = end + 1;
  }
}

// The widest and the tallest of the non-empty lines in the hint font; false when
// nothing could be measured.
bool MeasureLines() {
  widestLine = lineHeight = 0;
  ScopedGetDC dc(trackedDialog);
  if (!dc.get()) return false;
  ScopedGdiObject<HFONT> font(CreateHintFont());
  ScopedSelectObject selected(dc.get(), font.get());
  for (int i = 0; i < lineCount; ++i) {
    const std::wstring& line = hintLines[i].text;
    SIZE size;
    if (line.empty() || !GetTextExtentPoint32W(dc.get(), line.c_str(), static_cast<int>(line.size()), &size)) {
      continue;
    }
    if (size.cx > widestLine) widestLine = size.cx;
    if (size.cy > lineHeight) lineHeight = size.cy;
  }
  return lineCount > 0 && widestLine > 0 && lineHeight > 0;
}

bool RegisterHintClass() {
  if (classRegistered) return true;
  WNDCLASSW hintClass = {};
  hintClass.lpfnWndProc = HintWindowProc;
  hintClass.hInstance = ProgramInstance();
  hintClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  hintClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  hintClass.lpszClassName = kHintClass;
  classRegistered = RegisterClassW(&hintClass) != 0;
  return classRegistered;
}

// Centred below the control, or above it near the monitor's bottom; pushed left at
// the monitor's right edge.
POINT HintPosition(const RECT& control, int width, int height) {
  const int half = (control.bottom - control.top) / 2;
  POINT place{control.left + (control.right - control.left) / 2 - width / 2, control.top + half};
  ClientToScreen(trackedDialog, &place);
  RECT dialog, monitor;
  GetWindowRect(trackedDialog, &dialog);
  GetMonitorRectOfRect(&monitor, &dialog);
  if (place.x + width > monitor.right) place.x = monitor.right - width;
  if (place.x < monitor.left) place.x = monitor.left;
  const int gap = ToolHintInfo.gap;
  if (place.y + height + half + gap < monitor.bottom) {
    place.y += half + gap;
  } else {
    place.y -= half + gap + height;
  }
  return place;
}

}  // namespace

void ReadToolHintSettings() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Drennic", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS) {
    return;
  }
  // A new key holds nothing to read (and nothing is written into it).
  if (disposition == REG_OPENED_EXISTING_KEY) {
    BYTE value[sizeof ToolHintInfo];
    DWORD size = sizeof value;
    // A longer value than the block changes nothing; a shorter one its first bytes.
    if (RegQueryValueExA(key, "ToolHintInfo", nullptr, nullptr, value, &size) == ERROR_SUCCESS &&
        size <= sizeof value) {
      std::memcpy(&ToolHintInfo, value, size);
    }
  }
  RegCloseKey(key);
}

void MeasureToolHintTable(HWND dialog, ToolHintEntry* table) {
  for (ToolHintEntry* entry = table; entry->id != 0; ++entry) {
    entry->control = GetDlgItem(dialog, entry->id);
    SetRectEmpty(&entry->rect);
    RECT window;
    if (!entry->control || !GetWindowRect(entry->control, &window)) continue;
    POINT corner{window.left, window.top};
    ScreenToClient(dialog, &corner);
    entry->rect = RECT{corner.x, corner.y, corner.x + (window.right - window.left),
                       corner.y + (window.bottom - window.top)};
  }
}

void StartToolHints(HWND dialog, ToolHintEntry* table) {
  HideToolHint();
  trackedDialog = dialog;
  trackedTable = table;
  POINT point{0, 0}, screen;
  CursorInDialog(&point, &screen);
  ResetRest(point);
  if (!timer) timer = SetTimer(nullptr, 0, kTimerPeriod, HintTimer);
}

void StopToolHints() {
  HideToolHint();
  if (timer) KillTimer(nullptr, timer);
  timer = 0;
  trackedDialog = nullptr;
  trackedTable = nullptr;
}

void HideToolHint() {
  if (hintWindow) DestroyWindow(hintWindow);
  showingEntry = -1;
}

void ShowToolHint(const char* text, const RECT* rect) {
  if (showRunning || !text || !rect || !trackedDialog) return;
  showRunning = true;
  if (hintWindow) {
    if (EqualRect(rect, &hintRect)) {
      showRunning = false;
      return;
    }
    DestroyWindow(hintWindow);
  }
  hintRect = *rect;
  SplitLines(text);
  if (MeasureLines() && RegisterHintClass()) {
    const int width = widestLine + 2 * ToolHintInfo.margin;
    const int height = lineHeight * lineCount + 2 * ToolHintInfo.margin;
    const POINT place = HintPosition(*rect, width, height);
    // Shown without taking the activation: a topmost dialog that took it back would be
    // raised over its hint (Wine does not keep owned windows above their owner).
    if (HWND hint = CreateWindowExW(0, kHintClass, L"", WS_POPUP, place.x, place.y, width, height, trackedDialog,
                                    nullptr, ProgramInstance(), nullptr)) {
      ShowWindow(hint, SW_SHOWNOACTIVATE);
      SetActiveWindow(trackedDialog);
    }
  }
  showRunning = false;
}

void DestroyToolHintWindow() {
  if (hintWindow) DestroyWindow(hintWindow);
}
