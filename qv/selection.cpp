#include "qv/selection.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "companion/qv_region.h"
#include "platform/scoped_win.h"

namespace {

constexpr wchar_t kOverlayClass[] = L"Qv Sentaku";
// The magnifier: kLensPixels square of the picture, each kZoom screen pixels wide.
constexpr int kLensPixels = 15;
constexpr int kZoom = 8;
constexpr int kLensSize = kLensPixels * kZoom;
constexpr int kCursorGap = 20;  // between the cursor and the magnifier
constexpr int kLabelHeight = 20;
// The label under the lens is wider than it: it must hold "-32768, -32768  65535 x 65535".
constexpr int kBoxWidth = 240;
// A press that moves less than this is a click (it marks the window under it).
constexpr int kDragThreshold = 3;
// Coordinates travel to the panel as signed 16-bit values; the picture is held twice
// in 32-bit pixels and once more as the back buffer, so its area is capped too.
constexpr long long kMaxPixels = 100LL * 1024 * 1024;

struct Selection {
  RECT screen{};  // the virtual screen, screen coordinates
  HDC frozen = nullptr;  // the picture as it was when the selection began
  HDC dark = nullptr;    // the same, darkened: everything outside the marked area
  HDC back = nullptr;    // where a frame is composed before it goes to the window
  HWND overlay = nullptr;
  POINT cursor{};  // screen coordinates
  POINT anchor{};
  bool pressed = false;
  bool dragged = false;
  bool marked = false;
  RECT rect{};  // the marked area, screen coordinates
  bool done = false;
  bool accepted = false;
};
// The running selection (one at a time), owned by SelectRegion's frame.
Selection* Current = nullptr;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// A 32-bit top-down DIB section of the screen's size; bits to its pixels.
HBITMAP MakePictureBitmap(HDC dc, int width, int height, std::uint32_t** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  *bits = static_cast<std::uint32_t*>(pixels);
  return bitmap;
}

// The top-level window a click at the point means: the first visible one in Z order
// that holds the point, the overlay and Qv's own windows left out. Its client area in
// screen coordinates, or false over the bare desktop.
bool WindowClientAt(POINT point, RECT* client) {
  const DWORD self = GetCurrentProcessId();
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    RECT bounds{};
    if (pid == self || !IsWindowVisible(window) || IsIconic(window) || !GetWindowRect(window, &bounds) ||
        !PtInRect(&bounds, point)) {
      continue;
    }
    // Click-through windows (tool tips, the tray menu's anchor) are not what a person points at.
    if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) continue;
    RECT area{};
    if (!GetClientRect(window, &area)) return false;
    POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
    MapWindowPoints(window, nullptr, corners, 2);
    SetRect(client, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    return client->right > client->left && client->bottom > client->top;
  }
  return false;
}

void Repaint() { InvalidateRect(Current->overlay, nullptr, FALSE); }

// Where the magnifier goes: below and right of the cursor, flipped to the other side
// when it would leave the screen, and held inside it.
RECT LensPlace(const Selection& s) {
  const int boxHeight = kLensSize + kLabelHeight;
  int x = s.cursor.x + kCursorGap, y = s.cursor.y + kCursorGap;
  if (x + kBoxWidth > s.screen.right) x = s.cursor.x - kCursorGap - kBoxWidth;
  if (y + boxHeight > s.screen.bottom) y = s.cursor.y - kCursorGap - boxHeight;
  if (x < s.screen.left) x = s.screen.left;
  if (y < s.screen.top) y = s.screen.top;
  return RECT{x - s.screen.left, y - s.screen.top, x - s.screen.left + kBoxWidth, y - s.screen.top + boxHeight};
}

void DrawLens(const Selection& s, HDC dc) {
  const RECT place = LensPlace(s);
  const int cx = s.cursor.x - s.screen.left, cy = s.cursor.y - s.screen.top;
  // Left of the cursor the lens sits at the box's right end, next to the cursor.
  const int lensLeft = place.left < cx ? place.right - kLensSize : place.left;
  SetStretchBltMode(dc, COLORONCOLOR);
  // Outside the picture the lens shows black, not stretched edge pixels.
  PatBlt(dc, lensLeft, place.top, kLensSize, kLensSize, BLACKNESS);
  const int half = kLensPixels / 2;
  StretchBlt(dc, lensLeft, place.top, kLensSize, kLensSize, s.frozen, cx - half, cy - half, kLensPixels, kLensPixels,
             SRCCOPY);
  // The pixel under the cursor, outlined.
  const RECT centre{lensLeft + half * kZoom, place.top + half * kZoom, lensLeft + (half + 1) * kZoom,
                    place.top + (half + 1) * kZoom};
  FrameRect(dc, &centre, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const RECT lens{lensLeft, place.top, lensLeft + kLensSize, place.top + kLensSize};
  FrameRect(dc, &lens, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  // The marked area's position and size, else the cursor's position.
  char label[64];
  if (s.marked) {
    std::snprintf(label, sizeof(label), "%d, %d  %d x %d", static_cast<int>(s.rect.left), static_cast<int>(s.rect.top),
                  Width(s.rect), Height(s.rect));
  } else {
    std::snprintf(label, sizeof(label), "%d, %d", static_cast<int>(s.cursor.x), static_cast<int>(s.cursor.y));
  }
  RECT text{place.left, place.top + kLensSize, place.right, place.bottom};
  FillRect(dc, &text, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawTextA(dc, label, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Compose(const Selection& s) {
  const int width = Width(s.screen), height = Height(s.screen);
  BitBlt(s.back, 0, 0, width, height, s.dark, 0, 0, SRCCOPY);
  if (s.marked) {
    RECT r = s.rect;
    OffsetRect(&r, -s.screen.left, -s.screen.top);
    BitBlt(s.back, r.left, r.top, Width(r), Height(r), s.frozen, r.left, r.top, SRCCOPY);
    RECT frame = r;
    InflateRect(&frame, 1, 1);
    FrameRect(s.back, &frame, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The crosshair: inverted lines through the cursor, visible on any picture.
  const int cx = s.cursor.x - s.screen.left, cy = s.cursor.y - s.screen.top;
  PatBlt(s.back, 0, cy, width, 1, DSTINVERT);
  PatBlt(s.back, cx, 0, 1, height, DSTINVERT);
  DrawLens(s, s.back);
}

// ---- The overlay's procedure and its handlers.

void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (Current) {
    Compose(*Current);
    const RECT& r = paint.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, Current->back, r.left, r.top, SRCCOPY);
  }
  EndPaint(window, &paint);
}

POINT ScreenPoint(LPARAM lParam) {
  // Client coordinates are signed 16-bit words; the client's origin is the screen's corner.
  return POINT{static_cast<short>(LOWORD(lParam)) + Current->screen.left,
               static_cast<short>(HIWORD(lParam)) + Current->screen.top};
}

void Finish(bool accepted) {
  Current->accepted = accepted && Current->marked;
  Current->done = true;
}

void MarkDrag(Selection& s) {
  SetRect(&s.rect, s.anchor.x < s.cursor.x ? s.anchor.x : s.cursor.x, s.anchor.y < s.cursor.y ? s.anchor.y : s.cursor.y,
          s.anchor.x < s.cursor.x ? s.cursor.x : s.anchor.x, s.anchor.y < s.cursor.y ? s.cursor.y : s.anchor.y);
  s.marked = !IsRectEmpty(&s.rect);
}

void OnMouseMove(LPARAM lParam) {
  Selection& s = *Current;
  s.cursor = ScreenPoint(lParam);
  if (s.pressed && (std::abs(s.cursor.x - s.anchor.x) >= kDragThreshold || std::abs(s.cursor.y - s.anchor.y) >= kDragThreshold)) {
    s.dragged = true;
  }
  if (s.pressed && s.dragged) MarkDrag(s);
  Repaint();
}

void OnLeftDown(HWND window, LPARAM lParam) {
  Selection& s = *Current;
  s.cursor = s.anchor = ScreenPoint(lParam);
  s.pressed = true;
  s.dragged = false;
  SetCapture(window);
}

void OnLeftUp(LPARAM lParam) {
  Selection& s = *Current;
  if (!s.pressed) return;
  s.pressed = false;
  ReleaseCapture();
  s.cursor = ScreenPoint(lParam);
  if (s.dragged) {
    MarkDrag(s);
  } else {
    // A click marks the client area of the window beneath the overlay.
    s.marked = WindowClientAt(s.cursor, &s.rect);
  }
  Repaint();
}

void OnDoubleClick(LPARAM lParam) {
  Selection& s = *Current;
  // The first click of the pair marked the window already; a double click where
  // nothing is under the cursor marks it now, or accepts nothing.
  if (!s.marked) s.marked = WindowClientAt(ScreenPoint(lParam), &s.rect);
  Finish(true);
}

// Arrows move the marked area by a pixel (Shift: 10); with Ctrl they move its right
// or bottom edge, never past the opposite one.
void OnKeyDown(WPARAM key) {
  Selection& s = *Current;
  switch (key) {
    case VK_RETURN:
      Finish(true);
      return;
    case VK_ESCAPE:
      Finish(false);
      return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      break;
    default:
      return;
  }
  if (!s.marked) return;
  const int step = (GetKeyState(VK_SHIFT) & 0x8000) ? 10 : 1;
  const int dx = key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0;
  const int dy = key == VK_UP ? -step : key == VK_DOWN ? step : 0;
  if (GetKeyState(VK_CONTROL) & 0x8000) {
    s.rect.right = s.rect.right + dx > s.rect.left ? s.rect.right + dx : s.rect.left + 1;
    s.rect.bottom = s.rect.bottom + dy > s.rect.top ? s.rect.bottom + dy : s.rect.top + 1;
  } else {
    OffsetRect(&s.rect, dx, dy);
  }
  Repaint();
}

LRESULT CALLBACK OverlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Current) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted from the back buffer
    case WM_SETCURSOR:
      SetCursor(LoadCursorA(nullptr, IDC_CROSS));
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftDown(window, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnLeftUp(lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(lParam);
      return 0;
    case WM_RBUTTONDOWN:
      return 0;
    case WM_RBUTTONUP:
      Finish(false);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_CAPTURECHANGED:
      Current->pressed = false;
      return 0;
    case WM_CLOSE:
      Finish(false);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool RegisterOverlayClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(instance, kOverlayClass, &wc)) return true;
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = OverlayProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_CROSS);
  wc.lpszClassName = kOverlayClass;
  return RegisterClassExW(&wc) != 0;
}

// Shows the overlay and serves messages until the selection is done.
void RunOverlay(HINSTANCE instance, Selection& s) {
  const int width = Width(s.screen), height = Height(s.screen);
  s.overlay = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kOverlayClass, L"Qv", WS_POPUP, s.screen.left, s.screen.top,
                              width, height, nullptr, nullptr, instance, nullptr);
  if (!s.overlay) {
    s.done = true;
    return;
  }
  GetCursorPos(&s.cursor);
  ShowWindow(s.overlay, SW_SHOW);
  SetForegroundWindow(s.overlay);
  SetFocus(s.overlay);
  UpdateWindow(s.overlay);
  MSG msg;
  while (!s.done) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // WM_QUIT belongs to the main loop: put it back for it.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DestroyWindow(s.overlay);
  s.overlay = nullptr;
}

}  // namespace

bool SelectionRunning() { return Current != nullptr; }

SelectionResult SelectRegion(HINSTANCE instance, RECT* marked) {
  if (Current || !RegisterOverlayClass(instance)) return SelectionResult::kFailed;
  Selection s;
  s.screen.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  s.screen.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (!QvScreenFits(s.screen.left, s.screen.top, width, height, kMaxPixels)) return SelectionResult::kFailed;
  s.screen.right = s.screen.left + width;
  s.screen.bottom = s.screen.top + height;

  ScopedGetDC screen(nullptr);
  if (!screen.get()) return SelectionResult::kFailed;
  ScopedMemoryDC frozenDC(screen.get()), darkDC(screen.get()), backDC(screen.get());
  std::uint32_t* frozenBits = nullptr;
  std::uint32_t* darkBits = nullptr;
  std::uint32_t* backBits = nullptr;
  ScopedGdiObject<HBITMAP> frozen(MakePictureBitmap(screen.get(), width, height, &frozenBits));
  ScopedGdiObject<HBITMAP> dark(MakePictureBitmap(screen.get(), width, height, &darkBits));
  ScopedGdiObject<HBITMAP> back(MakePictureBitmap(screen.get(), width, height, &backBits));
  if (!frozenDC.get() || !darkDC.get() || !backDC.get() || !frozen.get() || !dark.get() || !back.get()) {
    return SelectionResult::kFailed;
  }
  ScopedSelectObject frozenIn(frozenDC.get(), frozen.get());
  ScopedSelectObject darkIn(darkDC.get(), dark.get());
  ScopedSelectObject backIn(backDC.get(), back.get());
  if (!frozenIn.ok() || !darkIn.ok() || !backIn.ok() ||
      !BitBlt(frozenDC.get(), 0, 0, width, height, screen.get(), s.screen.left, s.screen.top, SRCCOPY | CAPTUREBLT)) {
    return SelectionResult::kFailed;
  }
  GdiFlush();  // the blit is done before the pixels are read directly
  // Half of every channel: the bytes stay in their channel, so the shift and mask
  // halve the four at once.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < count; ++i) darkBits[i] = (frozenBits[i] >> 1) & 0x7F7F7F7Fu;

  s.frozen = frozenDC.get();
  s.dark = darkDC.get();
  s.back = backDC.get();
  Current = &s;
  RunOverlay(instance, s);
  Current = nullptr;
  if (!s.accepted) return SelectionResult::kCancelled;
  *marked = s.rect;
  return SelectionResult::kAccepted;
}
