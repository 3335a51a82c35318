#include "capture/screen_capture.h"

#include <algorithm>
#include <cstddef>

#include "capture/frame_image.h"
#include "platform/scoped.h"
#include "platform/scoped_win.h"

namespace {

// A frame is at least this many pixels wide and high.
constexpr int kSmallestFrameSide = 16;

// Copies the width x height area at (left, top) of source into memory at (0, 0), but
// only the part of it that lies on the virtual screen; the rest is made black. Windows
// copies the on-screen part of a rectangle that reaches past the screen's edge by
// itself, while Wine's BitBlt then copies nothing at all, so a window partly off the
// screen would come out wholly black there. Copying the visible part alone gives the
// same frame on both. False when a drawing call fails.
bool CopyOnScreenPart(HDC memory, HDC source, int left, int top, int width, int height) {
  const RECT wanted{left, top, left + width, top + height};
  const int screenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int screenTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const RECT screen{screenLeft, screenTop, screenLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    screenTop + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  RECT visible;
  if (!IntersectRect(&visible, &wanted, &screen)) SetRectEmpty(&visible);
  // CreateDIBSection does not promise zeroed bits.
  if (!EqualRect(&visible, &wanted) && !PatBlt(memory, 0, 0, width, height, BLACKNESS)) return false;
  if (!IsRectEmpty(&visible) &&
      !BitBlt(memory, visible.left - left, visible.top - top, visible.right - visible.left,
              visible.bottom - visible.top, source, visible.left, visible.top, SRCCOPY)) {
    return false;
  }
  return true;
}

// Fills the 24-bit rows of a new frame of width x height with the screen area at
// (left, top): the screen goes into a 32-bit DIB section, and each pixel's blue, green
// and red bytes from there into the frame, the bytes GetDIBits of a compatible bitmap
// delivers (the program test holds the two side by side). 32 bits, not the frame's own
// 24: that is the X server's pixel layout, which Wine's BitBlt takes over unconverted,
// while its own conversion to 24 bits measured slower than this loop (bench/README.md).
// The frame cannot be the section itself: GDI draws only into memory it allocates or a
// file mapping's view, and a frame image is a movable global block that others lock,
// free and hand to the clipboard.
bool ReadScreenInto(HGLOBAL frame, HWND sourceWindow, int left, int top, int width, int height) {
  BITMAPINFO sectionFormat = {};
  sectionFormat.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  sectionFormat.bmiHeader.biWidth = width;
  sectionFormat.bmiHeader.biHeight = height;  // bottom-up, as the frame
  sectionFormat.bmiHeader.biPlanes = 1;
  sectionFormat.bmiHeader.biBitCount = 32;
  sectionFormat.bmiHeader.biCompression = BI_RGB;
  // Declared first so that it goes last: the memory context and the source context are
  // released before the section is deleted.
  ScopedGdiObject<HBITMAP> section;
  ScopedGetDC source(sourceWindow);
  ScopedMemoryDC memory(source.get());
  void* bits = nullptr;
  if (source.get() && memory.get()) {
    section.reset(CreateDIBSection(memory.get(), &sectionFormat, DIB_RGB_COLORS, &bits, nullptr, 0));
  }
  if (!section.get() || !bits) return false;
  {
    ScopedSelectObject selected(memory.get(), section.get());
    if (!selected.ok() || !CopyOnScreenPart(memory.get(), source.get(), left, top, width, height)) return false;
  }
  // GDI may batch drawing calls: the bits are complete only after a flush.
  GdiFlush();

  ScopedGlobalLock lock(frame);
  if (!lock) return false;
  const std::size_t stride = RowStride(width, 24);
  const BYTE* from = static_cast<const BYTE*>(bits);
  BYTE* rows = lock.data() + sizeof(BITMAPINFOHEADER);
  // The fourth byte of a 32-bit pixel is unused; the row padding keeps the new frame's zeros.
  for (int y = 0; y < height; ++y) {
    BYTE* to = rows + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x, from += 4, to += 3) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  return true;
}

}  // namespace

HGLOBAL CaptureScreenRect(HWND sourceWindow, int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  // In 64 bits: corners far apart would overflow an int.
  const long long width = static_cast<long long>(std::max(x1, x2)) - left;
  const long long height = static_cast<long long>(std::max(y1, y2)) - top;

  OwnedGlobal frame;
  // Larger sides than a frame image may have are refused before any bitmap is made.
  if (width >= kSmallestFrameSide && height >= kSmallestFrameSide && width <= kLargestFrameSide &&
      height <= kLargestFrameSide) {
    frame.reset(NewFrameImage(static_cast<int>(width), static_cast<int>(height), 24, 0));
    if (frame && !ReadScreenInto(frame.get(), sourceWindow, left, top, static_cast<int>(width),
                                 static_cast<int>(height))) {
      frame.reset();
    }
  }
  return frame.release();
}

HGLOBAL CaptureWindowArea(HWND window) {
  RECT area;
  if (!GetWindowRect(window, &area)) return nullptr;
  return CaptureScreenRect(GetDesktopWindow(), area.right, area.bottom, area.left, area.top);
}

HGLOBAL BitmapToFrameImage(HDC dc, HBITMAP bitmap) {
  BITMAP info;
  if (!GetObjectA(bitmap, sizeof info, &info)) return nullptr;
  // Header as GetDIBits is to deliver the rows: 24 bits, bottom-up, no colour table.
  OwnedGlobal frame(NewFrameImage(info.bmWidth, info.bmHeight, 24, 0));
  if (!frame) return nullptr;
  {
    ScopedGlobalLock lock(frame.get());
    if (!lock) return nullptr;
    auto* format = reinterpret_cast<BITMAPINFO*>(lock.data());
    // The result is the number of rows copied: a frame with rows missing is no frame.
    if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), lock.data() + sizeof(BITMAPINFOHEADER), format,
                  DIB_RGB_COLORS) != info.bmHeight) {
      return nullptr;
    }
  }
  return frame.release();
}
