// Capture and JPEG store under real conditions: a window painted with a detailed
// picture is taken from the screen (CaptureWindowArea) and stored as the next
// numbered JPEG file (StoreFrame in JPEG mode), as each automatic-capture tick does.
// Prints frames per second and the split between screen capture and the store, and,
// timed by turns in the same loop, what Wine's own screen read costs: a bare BitBlt
// from the screen's device context into a DIB section made beforehand, 24 bits (the
// frame's layout, converted by Wine) and 32 bits (the X server's own pixel layout),
// beside the capture's earlier road (a compatible bitmap read by GetDIBits).
//   capture_bench [frames]   (windows of 640x360 and 1280x720)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/paths.h"
#include "app/settings.h"
#include "capture/frame_image.h"
#include "capture/frame_store.h"
#include "capture/player_capture.h"
#include "capture/screen_capture.h"
#include "platform/scoped.h"
#include "platform/scoped_win.h"

namespace {

LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    // Fine colour detail so the JPEG coder has real work: 8x8 cells of changing colour.
    for (int y = 0; y < client.bottom; y += 8) {
      for (int x = 0; x < client.right; x += 8) {
        RECT cell = {x, y, x + 8, y + 8};
        HBRUSH brush = CreateSolidBrush(RGB((x * 7 + y) & 255, (y * 5) & 255, (x ^ y) & 255));
        FillRect(dc, &cell, brush);
        DeleteObject(brush);
      }
    }
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// A bare BitBlt of the screen's top-left width x height (where the bench's window lies)
// into a device context holding a bitmap of that size: Wine's screen read and its
// conversion to that bitmap.
double TimeScreenRead(HDC screen, HDC memory, int width, int height) {
  const double start = Now();
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  return Now() - start;
}

// The capture's earlier road, the window's area read as before the DIB section: the
// screen into a compatible bitmap, then GetDIBits into the frame image
// (BitmapToFrameImage). The window lies wholly on the screen here.
HGLOBAL CaptureThroughCompatibleBitmap(HWND window) {
  RECT area;
  GetWindowRect(window, &area);
  const int width = area.right - area.left, height = area.bottom - area.top;
  ScopedGdiObject<HBITMAP> bitmap;
  ScopedGetDC screen(GetDesktopWindow());
  ScopedMemoryDC memory(screen.get());
  bitmap.reset(CreateCompatibleBitmap(screen.get(), width, height));
  {
    ScopedSelectObject selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);
  }
  return BitmapToFrameImage(screen.get(), bitmap.get());
}

// The road through a 24-bit DIB section (the frame's own layout) and one memcpy.
HGLOBAL CaptureThrough24BitSection(HWND window) {
  RECT area;
  GetWindowRect(window, &area);
  const int width = area.right - area.left, height = area.bottom - area.top;
  HGLOBAL frame = NewFrameImage(width, height, 24, 0);
  ScopedGlobalLock lock(frame);
  const auto* format = reinterpret_cast<const BITMAPINFO*>(lock.data());
  ScopedGdiObject<HBITMAP> section;
  ScopedGetDC screen(GetDesktopWindow());
  ScopedMemoryDC memory(screen.get());
  void* bits = nullptr;
  section.reset(CreateDIBSection(memory.get(), format, DIB_RGB_COLORS, &bits, nullptr, 0));
  {
    ScopedSelectObject selected(memory.get(), section.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);
  }
  GdiFlush();
  std::memcpy(lock.data() + sizeof(BITMAPINFOHEADER), bits, format->bmiHeader.biSizeImage);
  return frame;
}

// Seconds of one capture by the given road; the frame is freed again.
double TimeCapture(HGLOBAL (*capture)(HWND), HWND window) {
  const double start = Now();
  HGLOBAL frame = capture(window);
  const double seconds = Now() - start;
  GlobalFree(frame);
  return seconds;
}

// A capture road and its seconds over the run.
struct Road {
  HGLOBAL (*capture)(HWND);
  double seconds;
};
constexpr int kRoadCount = 3;

// A DIB section of width x height at bitCount bits, bottom-up, selected into its own
// memory context for the bench's lifetime.
struct Section {
  Section(HDC screen, int width, int height, WORD bitCount) : memory(screen) {
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = bitCount;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap.reset(CreateDIBSection(memory.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    previous = SelectObject(memory.get(), bitmap.get());
  }
  ~Section() { SelectObject(memory.get(), previous); }
  ScopedGdiObject<HBITMAP> bitmap;
  ScopedMemoryDC memory;
  HGDIOBJ previous = nullptr;
};

void Measure(int width, int height, int frames) {
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "FrimbolaBenchPicture", "", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  UpdateWindow(window);
  for (int i = 0; i < 20; ++i) {
    Pump();
    Sleep(10);
  }
  ScopedGetDC screen(GetDesktopWindow());
  Section section24(screen.get(), width, height, 24);
  Section section32(screen.get(), width, height, 32);
  double captureSeconds = 0, storeSeconds = 0;
  double read24Seconds = 0, read32Seconds = 0;
  Road roads[kRoadCount] = {{CaptureWindowArea, 0}, {CaptureThrough24BitSection, 0}, {CaptureThroughCompatibleBitmap, 0}};
  int written = GetSavedFileCount();
  for (int i = 0; i < frames; ++i) {
    double start = Now();
    HGLOBAL frame = CaptureWindowArea(window);
    double captured = Now();
    if (!frame) {
      std::printf("capture failed\n");
      break;
    }
    SetPendingFrame(frame);
    StoreFrame(nullptr);
    double stored = Now();
    captureSeconds += captured - start;
    storeSeconds += stored - captured;

    // The roads by turns, each first in its turn, so that none always finds the caches
    // as another left them.
    for (int k = 0; k < kRoadCount; ++k) {
      Road& road = roads[(i + k) % kRoadCount];
      road.seconds += TimeCapture(road.capture, window);
    }
    read24Seconds += TimeScreenRead(screen.get(), section24.memory.get(), width, height);
    read32Seconds += TimeScreenRead(screen.get(), section32.memory.get(), width, height);
  }
  written = GetSavedFileCount() - written;
  double total = captureSeconds + storeSeconds;
  auto ms = [frames](double seconds) { return seconds * 1000 / frames; };
  std::printf("%4dx%-4d  %3d frames  %6.1f frames/s   capture %6.2f ms   JPEG store %6.2f ms   per frame %6.2f ms\n",
              width, height, written, written / total, ms(captureSeconds), ms(storeSeconds), ms(total));
  std::printf("           capture alone: the program's %6.2f ms, 24-bit section + memcpy %6.2f ms, "
              "compatible bitmap + GetDIBits %6.2f ms\n",
              ms(roads[0].seconds), ms(roads[1].seconds), ms(roads[2].seconds));
  std::printf("           screen read (bare BitBlt) into 24 bits %6.2f ms, into 32 bits %6.2f ms; "
              "the program's capture beyond the 32-bit read %6.2f ms\n",
              ms(read24Seconds), ms(read32Seconds), ms(roads[0].seconds - read32Seconds));
  DestroyWindow(window);
  Pump();
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 100;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = PictureProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "FrimbolaBenchPicture";
  RegisterClassA(&windowClass);

  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "frimbola-capture-bench\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  SetOutputFolder(folder.c_str());
  // A settings file that does not exist: JPEG mode, no content cut, no resizing.
  SetAppDataFolder(folder.c_str());
  DeleteFileA(GetIniPath());
  ReadOptionFlags();
  ReadHeldSettings();
  std::printf("capture + JPEG store (quality %d), %d frames each\n", GetJpegQuality(), frames);
  Measure(640, 360, frames);
  Measure(1280, 720, frames);

  // Leave nothing behind.
  WIN32_FIND_DATAA found;
  std::string pattern = folder + "*.jpg";
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do DeleteFileA((folder + found.cFileName).c_str());
    while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
  return 0;
}
