// The capture modules on a real screen: rectangles of the screen as frames, the
// choice of the window to photograph among windows of the player classes made
// here, and the frame store in both modes.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/main_window.h"
#include "app/run_state.h"
#include "capture/clipboard_intake.h"
#include "capture/frame_image.h"
#include "capture/frame_store.h"
#include "capture/key_emulation.h"
#include "capture/player_capture.h"
#include "capture/screen_capture.h"
#include "platform/scoped.h"
#include "platform/scoped_win.h"
#include "tests/program/program_paths.h"
#include "tests/support/packed_dib.h"
#include "tests/support/test_frames.h"
#include "ui/dialog_placement.h"
#include "ui/gif_panel.h"

namespace {

// Windows made here paint Noise(x, y, seed) over their client area; the seed comes in
// through CreateWindowEx's parameter.
LRESULT CALLBACK PatternWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      const auto seed = static_cast<std::uint32_t>(GetWindowLongPtrA(window, GWLP_USERDATA));
      if (client.right > 0 && client.bottom > 0) {
        UniqueFrame picture = MakeFrame24(client.right, client.bottom, [seed](int x, int y) { return Noise(x, y, seed); });
        FrameLock lock(picture.get());
        SetDIBitsToDevice(dc, 0, 0, client.right, client.bottom, 0, 0, 0, client.bottom, lock.pixels(),
                          reinterpret_cast<BITMAPINFO*>(lock.header()), DIB_RGB_COLORS);
      }
      EndPaint(window, &paint);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

bool TakePosted(HWND window, UINT message) {
  MSG msg;
  return PeekMessageA(&msg, window, message, message, PM_REMOVE) != 0;
}

RECT VirtualScreen() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// The frame is the window's whole rectangle: its pattern where the screen shows it,
// black where the rectangle lies off the screen.
testing::AssertionResult ShowsWindow(HGLOBAL frame, HWND window, std::uint32_t seed) {
  RECT area;
  GetWindowRect(window, &area);
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (FrameWidth(frame) != width || FrameHeight(frame) != height) {
    return testing::AssertionFailure() << "frame " << FrameWidth(frame) << "x" << FrameHeight(frame) << ", window "
                                       << width << "x" << height;
  }
  const RECT screen = VirtualScreen();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const POINT onScreen{area.left + x, area.top + y};
      const Rgb expected = PtInRect(&screen, onScreen) ? Noise(x, y, seed) : Rgb{0, 0, 0};
      const Rgb got = PixelAt(frame, x, y);
      if (!(got == expected)) {
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.red) << ","
                                           << int(got.green) << "," << int(got.blue) << ", expected "
                                           << int(expected.red) << "," << int(expected.green) << ","
                                           << int(expected.blue);
      }
    }
  }
  return testing::AssertionSuccess();
}

// Windows appear on the X display a moment after they are shown: wait (boundedly)
// until the screen shows the window's pattern.
testing::AssertionResult WaitUntilShown(HWND window, std::uint32_t seed) {
  testing::AssertionResult result = testing::AssertionFailure();
  for (int attempt = 0; attempt < 100; ++attempt) {
    PumpMessages();
    UniqueFrame frame(CaptureWindowArea(window));
    result = ShowsWindow(frame.get(), window, seed);
    if (result) break;
    Sleep(50);
  }
  return result;
}

// Each test builds the windows it needs under class names of its own choice and
// removes them and their classes again. The program's main window receives what
// the modules post; the test takes those messages off its queue before they are
// dispatched.
class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseOwnOutputFolder("capture");
    // A recording under way: a capture that finds nothing stays silent instead of
    // opening the modal warning box.
    UseSettings({{"flags", "2"}});
    SetPendingFrame(NewFrameImage(16, 16, 24, 0));
    StoreFrame(nullptr);
    SetOptionFlags(0);
    main_ = OpenMainWindow();
    ASSERT_NE(main_, nullptr);
    MSG message;
    while (PeekMessageA(&message, main_, 0, 0, PM_REMOVE)) {
    }
    PumpMessages();
  }

  void TearDown() override {
    for (HWND window : topLevels_) DestroyWindow(window);
    for (const std::string& name : classes_) UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
    DropPendingFrame();
    if (IsWindow(main_)) DestroyWindow(main_);
    ClearFrameList();
    ResetRunState();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // A window painted with its pattern: top-level (a borderless popup) when parent is
  // null, else a child at (x, y) of its parent's client area. Windows that only need
  // to exist stay hidden: under Wine without a window manager, hiding or destroying a
  // shown top-level window waits two seconds for a window manager's answer.
  HWND MakeWindow(const char* className, const char* title, HWND parent, int x, int y, int width, int height,
                  std::uint32_t seed, bool visible = true) {
    WNDCLASSA known;
    if (!GetClassInfoA(GetModuleHandleA(nullptr), className, &known)) {
      WNDCLASSA windowClass = {};
      windowClass.lpfnWndProc = PatternWindowProc;
      windowClass.hInstance = GetModuleHandleA(nullptr);
      windowClass.lpszClassName = className;
      if (!RegisterClassA(&windowClass)) ADD_FAILURE() << "class " << className << " not registered";
      classes_.push_back(className);
    }
    const DWORD style =
        (parent ? WS_CHILD : WS_POPUP) | (visible ? WS_VISIBLE : 0) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    const DWORD extended = parent ? 0 : WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    HWND window = CreateWindowExA(extended, className, title, style, x, y, width, height, parent, nullptr,
                                  GetModuleHandleA(nullptr), reinterpret_cast<void*>(static_cast<UINT_PTR>(seed)));
    EXPECT_NE(window, nullptr) << className;
    if (!parent) topLevels_.push_back(window);
    return window;
  }

  // The skin host of the media player with its plug-in host, an intermediate window
  // and the video control container inside that; returns the container.
  HWND MakeSkinHost(const char* hostClass, const char* title, bool visible = true) {
    HWND host = MakeWindow(hostClass, title, nullptr, 300, 300, 200, 150, 11, visible);
    HWND plugin = MakeWindow("WMP Plugin UI Host", "", host, 0, 0, 200, 150, 12);
    HWND middle = MakeWindow("FrimbolaTestMiddle", "", plugin, 10, 10, 180, 130, 13);
    return MakeWindow("CWmpControlCntr", "", middle, 20, 10, 120, 90, 14);
  }

  HWND main_ = nullptr;
  std::vector<HWND> topLevels_;
  std::vector<std::string> classes_;
};

TEST_F(CaptureTest, ScreenRectangleIsTheScreenWithCornersInEitherOrder) {
  HWND window = MakeWindow("FrimbolaTestPattern", "", nullptr, 100, 120, 64, 48, 3);
  ASSERT_TRUE(WaitUntilShown(window, 3));
  const int corners[][4] = {{100, 120, 164, 168}, {164, 168, 100, 120}, {164, 120, 100, 168}, {100, 168, 164, 120}};
  for (const auto& c : corners) {
    UniqueFrame frame(CaptureScreenRect(GetDesktopWindow(), c[0], c[1], c[2], c[3]));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(ShowsWindow(frame.get(), window, 3)) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
    FrameLock lock(frame.get());
    ASSERT_TRUE(lock.Is24Bit());
    EXPECT_EQ(lock.header()->biSizeImage, 192u * 48u);
    EXPECT_EQ(GlobalSize(frame.get()), 40u + 192u * 48u);
  }
}

TEST_F(CaptureTest, FrameSizesAndRowStrides) {
  struct Case {
    int width, height;
    DWORD stride;  // 0: no frame
  } cases[] = {
      {15, 40, 0}, {40, 15, 0}, {15, 15, 0}, {16, 16, 48}, {17, 16, 52}, {18, 16, 56}, {19, 16, 60}, {20, 16, 60},
  };
  for (const Case& c : cases) {
    UniqueFrame frame(CaptureScreenRect(GetDesktopWindow(), 50, 60, 50 + c.width, 60 + c.height));
    if (c.stride == 0) {
      EXPECT_EQ(frame, nullptr) << c.width << "x" << c.height;
      continue;
    }
    ASSERT_NE(frame, nullptr) << c.width << "x" << c.height;
    FrameLock lock(frame.get());
    ASSERT_TRUE(lock.Is24Bit());
    const BITMAPINFOHEADER& header = *lock.header();
    EXPECT_EQ(header.biWidth, c.width);
    EXPECT_EQ(header.biHeight, c.height);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(header.biClrUsed, 0u);
    EXPECT_EQ(lock.stride(), c.stride) << c.width;
    EXPECT_EQ(header.biSizeImage, c.stride * c.height) << c.width;
    EXPECT_EQ(GlobalSize(frame.get()), 40 + c.stride * c.height) << c.width;
  }
}

TEST_F(CaptureTest, WindowPartlyOffTheScreenIsTakenAtFullSize) {
  const RECT screen = VirtualScreen();
  HWND window = MakeWindow("FrimbolaTestPattern", "", nullptr, 100, 100, 64, 40, 5);
  struct Case {
    int x, y;
  } cases[] = {
      {screen.right - 24, 200},             // past the right edge
      {screen.left - 20, screen.top - 10},  // past the top-left corner
      {300, screen.bottom - 16},            // past the bottom edge
  };
  for (const Case& c : cases) {
    SetWindowPos(window, nullptr, c.x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT area;
    GetWindowRect(window, &area);
    ASSERT_EQ(area.left, c.x) << "the window was moved onto the screen";
    ASSERT_EQ(area.top, c.y) << "the window was moved onto the screen";
    EXPECT_TRUE(WaitUntilShown(window, 5)) << c.x << "," << c.y;
  }
}

// The frame as the capture took it before it copied the screen into a DIB section:
// a compatible bitmap holding the on-screen part of the rectangle (black elsewhere),
// read by GetDIBits.
UniqueFrame ThroughCompatibleBitmap(const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  ScopedGdiObject<HBITMAP> bitmap;
  ScopedGetDC screen(GetDesktopWindow());
  ScopedMemoryDC memory(screen.get());
  bitmap.reset(CreateCompatibleBitmap(screen.get(), width, height));
  if (!bitmap.get()) return nullptr;
  {
    ScopedSelectObject selected(memory.get(), bitmap.get());
    if (!selected.ok()) return nullptr;
    PatBlt(memory.get(), 0, 0, width, height, BLACKNESS);
    const RECT screenArea = VirtualScreen();
    RECT visible;
    if (IntersectRect(&visible, &area, &screenArea)) {
      BitBlt(memory.get(), visible.left - area.left, visible.top - area.top, visible.right - visible.left,
             visible.bottom - visible.top, screen.get(), visible.left, visible.top, SRCCOPY);
    }
  }
  return UniqueFrame(BitmapToFrameImage(screen.get(), bitmap.get()));
}

testing::AssertionResult SameBlocks(HGLOBAL a, HGLOBAL b) {
  if (!a || !b) return testing::AssertionFailure() << "no frame";
  if (GlobalSize(a) != GlobalSize(b)) {
    return testing::AssertionFailure() << GlobalSize(a) << " bytes against " << GlobalSize(b);
  }
  ScopedGlobalLock lockA(a), lockB(b);
  for (SIZE_T i = 0; i < GlobalSize(a); ++i) {
    if (lockA.data()[i] != lockB.data()[i]) {
      return testing::AssertionFailure() << "byte " << i << ": " << int(lockA.data()[i]) << " against "
                                         << int(lockB.data()[i]);
    }
  }
  return testing::AssertionSuccess();
}

// The capture takes the screen into a 32-bit DIB section and keeps three bytes of each
// pixel; on the other road GetDIBits converts to 24 bits. Both must give the same
// block, header and row padding included, for odd widths, parts off the screen and a
// large window.
TEST_F(CaptureTest, FrameHasTheBytesGetDibitsGivesFromACompatibleBitmap) {
  const RECT screen = VirtualScreen();
  HWND window = MakeWindow("FrimbolaTestPattern", "", nullptr, 100, 100, 16, 16, 7);
  const RECT cases[] = {
      {100, 100, 116, 116},
      {100, 100, 117, 123},
      {100, 100, 118, 123},
      {100, 100, 119, 123},
      {screen.right - 11, 200, screen.right + 8, 230},           // past the right edge
      {screen.left - 7, screen.top - 5, screen.left + 30, 16},   // past the top-left corner
      {300, screen.bottom - 9, 318, screen.bottom + 31},         // past the bottom edge
      {0, 0, 1280, 720},
  };
  for (const RECT& c : cases) {
    SetWindowPos(window, nullptr, c.left, c.top, c.right - c.left, c.bottom - c.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT area;
    GetWindowRect(window, &area);
    ASSERT_TRUE(EqualRect(&area, &c)) << "the window was moved or resized";
    InvalidateRect(window, nullptr, FALSE);
    ASSERT_TRUE(WaitUntilShown(window, 7)) << c.left << "," << c.top << " " << c.right - c.left << "x"
                                           << c.bottom - c.top;
    UniqueFrame frame(CaptureWindowArea(window));
    EXPECT_TRUE(SameBlocks(frame.get(), ThroughCompatibleBitmap(area).get()))
        << c.left << "," << c.top << " " << c.right - c.left << "x" << c.bottom - c.top;
  }
  // Wholly off the screen: no BitBlt at all, only black.
  const RECT away{screen.right + 10, 0, screen.right + 27, 20};
  UniqueFrame black(CaptureScreenRect(GetDesktopWindow(), away.left, away.top, away.right, away.bottom));
  EXPECT_TRUE(SameBlocks(black.get(), ThroughCompatibleBitmap(away).get()));
  EXPECT_EQ(PixelAt(black.get(), 16, 19), (Rgb{0, 0, 0}));
}

TEST_F(CaptureTest, MediaPlayerVideoControlOfTheSkinHost) {
  HWND control = MakeSkinHost("WMP Skin Host", "Windows Media Player");
  HWND host = topLevels_.back();
  ASSERT_TRUE(WaitUntilShown(control, 14));

  ASSERT_EQ(CaptureFrame(), 1);
  EXPECT_TRUE(TakePosted(main_, WM_FRAMEREADY));
  EXPECT_TRUE(ShowsWindow(UniqueFrame(TakePendingFrame()).get(), control, 14));

  // The window found is remembered: a second capture takes it without searching, so
  // it is still found when its host no longer carries the title.
  SetWindowTextA(host, "Another title");
  ASSERT_EQ(CaptureFrame(), 1);
  EXPECT_TRUE(TakePosted(main_, WM_FRAMEREADY));
  EXPECT_TRUE(ShowsWindow(UniqueFrame(TakePendingFrame()).get(), control, 14));
}

TEST_F(CaptureTest, SkinHostNeedsExactlyItsClassAndTitle) {
  struct Case {
    const char* hostClass;
    const char* title;
  } cases[] = {
      {"wmp skin host", "Windows Media Player"},
      {"WMP Skin Host", "windows media player"},
      {"WMP Skin Host", "Windows Media Player 2"},
  };
  for (const Case& c : cases) {
    MakeSkinHost(c.hostClass, c.title, false);
    EXPECT_EQ(CaptureTargetWindow(), 0) << c.hostClass << " / " << c.title;
    EXPECT_FALSE(HasPendingFrame());
    EXPECT_FALSE(TakePosted(main_, WM_FRAMEREADY));
    for (HWND window : topLevels_) DestroyWindow(window);
    topLevels_.clear();
    // Class names are compared without case when registered: each variant gets its turn.
    for (const std::string& name : classes_) UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
    classes_.clear();
  }
}

TEST_F(CaptureTest, StoreApplicationFrameWithoutInputSinkEndsTheSearch) {
  HWND player = MakeWindow("GomPlayer1.x", "GOM", nullptr, 100, 500, 160, 120, 21);
  HWND video = MakeWindow("GomVideo", "", player, 0, 20, 160, 100, 22);
  ASSERT_TRUE(WaitUntilShown(video, 22));
  struct Case {
    const char* storeTitle;  // null: no store application frame
    bool inputSink;
    int result;
  } cases[] = {
      {nullptr, false, 1},  // the classic player alone is photographed
      {"GOM Player App", false, 0},
      {"映画 & テレビ", false, 0},
      {"映画 & テレビ", true, 1},  // last: the one store frame that is shown
  };
  for (const Case& c : cases) {
    HWND store = nullptr, expected = video;
    std::uint32_t seed = 22;
    if (c.storeTitle) {
      store = MakeWindow("ApplicationFrameWindow", c.storeTitle, nullptr, 400, 500, 200, 120, 23, c.inputSink);
      if (c.inputSink) {
        seed = 24;
        expected = MakeWindow("ApplicationFrameInputSinkWindow", "", store, 0, 30, 200, 90, seed);
        ASSERT_TRUE(WaitUntilShown(expected, seed));
      }
    }

    EXPECT_EQ(CapturePlayerApp(), c.result) << (c.storeTitle ? c.storeTitle : "classic player");
    if (c.result) {
      EXPECT_TRUE(TakePosted(main_, WM_FRAMEREADY));
      EXPECT_TRUE(ShowsWindow(UniqueFrame(TakePendingFrame()).get(), expected, seed));
    } else {
      EXPECT_FALSE(HasPendingFrame());
      EXPECT_FALSE(TakePosted(main_, WM_FRAMEREADY));
    }
    DropPendingFrame();
    if (store && !c.inputSink) {
      DestroyWindow(store);
      topLevels_.pop_back();
    }
  }
}

// A frame taken by the hot key while a build pumps messages cannot go into the
// recording the build works on: it is stored once the build is over, as the first
// frame of the next recording, and automatic capture is not held back by it.
TEST_F(CaptureTest, AFrameTakenDuringABuildIsStoredAfterIt) {
  SetOptionFlags(OF_GIFMODE);
  for (int i = 0; i < 2; ++i) {
    SetPendingFrame(NewFrameImage(16, 16, 24, 0));
    StoreFrame(main_);
  }
  ASSERT_EQ(GetFrameCount(), 3);
  HWND player = MakeWindow("GomPlayer1.x", "GOM", nullptr, 100, 500, 160, 120, 21);
  HWND video = MakeWindow("GomVideo", "", player, 0, 20, 160, 100, 22);
  ASSERT_TRUE(WaitUntilShown(video, 22));
  SetCursorPos(VirtualScreen().right - 1, 0);  // the progress dialog opens away from the player

  // The build's first progress report dispatches the key press, then the frame's
  // WM_FRAMEREADY, which the main window refuses while the build runs.
  PostMessageA(main_, WM_HOTKEY, 1, 0);
  SendMessageA(main_, WM_BUILDGIF, 0, 0);
  EXPECT_EQ(GetFileCount(), 1002) << "the build wrote its file";
  PumpMessages();

  ASSERT_EQ(GetFrameCount(), 1);
  EXPECT_FALSE(HasPendingFrame());
  EXPECT_FALSE(RunStateHas(RS_STOREPENDING));
  const Recording recording = HoldRecording();
  EXPECT_EQ(FrameWidth(recording.frames[0]), 160);
  EXPECT_EQ(FrameHeight(recording.frames[0]), 100);
  ReleaseRecording();
}

// The marked region of a window with a caption and borders: the frame is exactly the
// marked part of its client area on the screen, and a rectangle reaching beyond the
// window is cut back to the window's image. Without a region the search goes on.
TEST_F(CaptureTest, MarkedRegionIsExactlyTheMarkedPartOfTheScreen) {
  const char* className = "FrimbolaTestFramed";
  MakeWindow(className, "", nullptr, 0, 0, 16, 16, 0, false);  // registers the class
  HWND framed = CreateWindowExA(WS_EX_TOPMOST, className, "Framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 260,
                                200, nullptr, nullptr, GetModuleHandleA(nullptr), reinterpret_cast<void*>(41));
  ASSERT_NE(framed, nullptr);
  topLevels_.push_back(framed);
  RECT window, client;
  GetWindowRect(framed, &window);
  GetClientRect(framed, &client);
  POINT origin{0, 0};
  ClientToScreen(framed, &origin);
  ASSERT_GT(origin.y, window.top) << "the test window has no caption";

  SetCaptureRegion(framed, RECT{10, 20, 110, 80});
  EXPECT_TRUE(HasCaptureRegion());
  testing::AssertionResult shown = testing::AssertionFailure() << "no frame";
  for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
    PumpMessages();
    ASSERT_EQ(CaptureFrame(), 1);
    UniqueFrame frame(TakePendingFrame());
    if (FrameWidth(frame.get()) != 100 || FrameHeight(frame.get()) != 60) {
      shown = testing::AssertionFailure() << "frame " << FrameWidth(frame.get()) << "x" << FrameHeight(frame.get());
      break;
    }
    shown = testing::AssertionSuccess();
    for (int y = 0; y < 60 && shown; ++y) {
      for (int x = 0; x < 100 && shown; ++x) {
        if (!(PixelAt(frame.get(), x, y) == Noise(x + 10, y + 20, 41))) {
          shown = testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is not the client's (" << x + 10
                                              << ", " << y + 20 << ")";
        }
      }
    }
    if (!shown) Sleep(50);
  }
  EXPECT_TRUE(shown);

  SetCaptureRegion(framed, RECT{-1000, -1000, 5000, 5000});
  ASSERT_EQ(CaptureFrame(), 1);
  UniqueFrame whole(TakePendingFrame());
  EXPECT_EQ(FrameWidth(whole.get()), window.right - window.left);
  EXPECT_EQ(FrameHeight(whole.get()), window.bottom - window.top);

  ClearCaptureRegion();
  EXPECT_FALSE(HasCaptureRegion());
  EXPECT_EQ(CaptureFrame(), 0) << "no player, no region: nothing to photograph";
  PumpMessages();
}

// Motion extraction with the control panel open: the window at the centre of the
// panel's monitor is found at the take's first frame and kept for the rest of it,
// even when another window comes to lie there; a new take looks again.
TEST_F(CaptureTest, MotionExtractionKeepsTheCentreWindowOfTheTake) {
  SetOptionFlags(OF_GIFMODE | OF_MOTION);
  ClearFrameList();
  SetCursorPos(50, 50);  // the panel opens there, off the centre
  OpenGifPanel();
  ASSERT_NE(GetGifPanel(), nullptr);
  RECT panel, monitor;
  GetWindowRect(GetGifPanel(), &panel);
  GetMonitorRectOfRect(&monitor, &panel);
  const int cx = monitor.left + (monitor.right - monitor.left) / 2, cy = monitor.top + (monitor.bottom - monitor.top) / 2;
  HWND first = MakeWindow("FrimbolaTestCentre", "", nullptr, cx - 100, cy - 75, 200, 150, 51);
  ASSERT_TRUE(WaitUntilShown(first, 51));

  ASSERT_EQ(CaptureFrame(), 1);
  EXPECT_TRUE(ShowsWindow(UniqueFrame(TakePendingFrame()).get(), first, 51));
  SetPendingFrame(NewFrameImage(16, 16, 24, 0));
  StoreFrame(main_);
  ASSERT_EQ(GetFrameCount(), 1);

  HWND second = MakeWindow("FrimbolaTestCentre", "", nullptr, cx - 50, cy - 40, 100, 80, 52);
  ASSERT_TRUE(WaitUntilShown(second, 52));
  ASSERT_EQ(CaptureFrame(), 1);
  UniqueFrame kept(TakePendingFrame());
  EXPECT_EQ(FrameWidth(kept.get()), 200) << "the take's window, with the other one over it";
  EXPECT_EQ(FrameHeight(kept.get()), 150);

  ClearFrameList();
  CloseGifPanel();
  OpenGifPanel();  // a panel that opens forgets the take's window
  ASSERT_EQ(CaptureFrame(), 1);
  EXPECT_TRUE(ShowsWindow(UniqueFrame(TakePendingFrame()).get(), second, 52));
  CloseGifPanel();
  EXPECT_EQ(GetGifPanel(), nullptr);
  PumpMessages();
}

// The clipboard's bitmap while a player's picture is awaited: a bitmap the program
// cannot read leaves the frame that was waiting, and both leave the clipboard; a
// readable one replaces it. Nothing is taken while no picture is awaited.
TEST_F(CaptureTest, ClipboardBitmapReplacesThePendingFrameOnlyWithAFrame) {
  auto put = [](const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    EXPECT_NE(SetClipboardData(CF_DIB, block), nullptr);
    CloseClipboard();
  };
  auto clipboardHasDib = [] { return IsClipboardFormatAvailable(CF_DIB) != 0; };
  DibForm form;
  form.bitCount = 32;
  const std::vector<std::uint8_t> good = MakePackedDib(form, 20, 10, [](int x, int y) {
    const Rgb c = Noise(x, y, 61);
    return static_cast<std::uint32_t>(c.red) << 16 | c.green << 8 | c.blue;
  });
  std::vector<std::uint8_t> lying = good;
  lying[8] = 40;  // 40 rows in a block of 10

  put(good);
  TakeClipboardFrame(main_);
  EXPECT_FALSE(HasPendingFrame()) << "taken without a wait";
  EXPECT_TRUE(clipboardHasDib());

  SetPendingFrame(NewFrameImage(16, 16, 24, 0));
  SetRunState(RS_CLIPWAIT);
  put(lying);
  TakeClipboardFrame(main_);
  EXPECT_FALSE(clipboardHasDib());
  UniqueFrame waiting(TakePendingFrame());
  EXPECT_EQ(FrameWidth(waiting.get()), 16) << "the waiting frame went with the broken bitmap";

  put(good);
  TakeClipboardFrame(main_);
  EXPECT_FALSE(clipboardHasDib());
  UniqueFrame taken(TakePendingFrame());
  ASSERT_EQ(FrameWidth(taken.get()), 20);
  EXPECT_EQ(FrameBitCount(taken.get()), 24);
  EXPECT_EQ(PixelAt(taken.get(), 19, 9), Noise(19, 9, 61));
  ClearRunState(RS_CLIPWAIT);
  PumpMessages();
}

// The player of the copy key on a thread of its own: the keys its "GXWINDOW" window
// gets, and whether Ctrl read as held when the C came.
class CopyKeyPlayer {
 public:
  CopyKeyPlayer() {
    thread_ = std::thread([this] { Run(); });
    while (!ready_.load()) Sleep(1);
  }
  ~CopyKeyPlayer() {
    if (window_.load()) PostMessageA(window_.load(), WM_CLOSE, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_.load(); }
  // The keyboard focus to window, or to the player's own window (null); shown first.
  void Focus(HWND window) {
    HWND target = window ? window : window_.load();
    ShowWindow(target, SW_SHOWNOACTIVATE);
    SetForegroundWindow(target);
    if (window) {
      SetFocus(window);
    } else {
      SendMessageA(window_.load(), kFocusMessage, 0, 0);
    }
  }
  // "down 0x43 ctrl", "up 0x11", ... once count messages came (or after 3 s).
  std::vector<std::string> Keys(std::size_t count) {
    for (int waited = 0; waited < 300; ++waited) {
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (keys_.size() >= count) return keys_;
      }
      Sleep(10);
    }
    std::lock_guard<std::mutex> hold(lock_);
    return keys_;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CopyKeyPlayer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && (message == WM_KEYDOWN || message == WM_KEYUP)) {
      char line[32];
      std::snprintf(line, sizeof line, "%s 0x%02x%s", message == WM_KEYDOWN ? "down" : "up",
                    static_cast<unsigned>(wParam), GetKeyState(VK_CONTROL) < 0 ? " ctrl" : "");
      std::lock_guard<std::mutex> hold(self->lock_);
      self->keys_.push_back(line);
      return 0;
    }
    if (message == kFocusMessage) {
      SetForegroundWindow(window);
      SetFocus(window);
      return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
  }
  void Run() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "GXWINDOW";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "GXWINDOW", "GXWINDOW", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (window) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    window_ = window;
    ready_ = true;
    MSG message;
    while (window && GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    UnregisterClassA("GXWINDOW", GetModuleHandleA(nullptr));
  }

  static constexpr UINT kFocusMessage = WM_APP + 1;
  std::thread thread_;
  std::atomic<HWND> window_{nullptr};
  std::atomic<bool> ready_{false};
  std::mutex lock_;
  std::vector<std::string> keys_;
};

// The hot key's message comes before its keys. When one of our windows has the focus
// and the keys came quickly, Ctrl's press and release and F12's release still wait in
// our queue when the hot key asks for the copy; when the player has the focus and the
// person still holds the keys, their releases come to the player while we ask. Either
// way the player reads Ctrl held at the C, and from our queue it gets only the C.
TEST_F(CaptureTest, CopyKeyReachesThePlayerWithCtrlHeldWhateverTheHotKeysKeysDo) {
  struct Case {
    const char* name;
    bool playerFocused;
    DWORD releaseAfterMs;  // after the press; 0: in the same burst
  } cases[] = {
      {"our window focused, a quick press", false, 0},
      {"the player focused, the keys held 150 ms", true, 150},
  };
  CopyKeyPlayer player;
  ASSERT_NE(player.window(), nullptr);
  UseSettings({{"hotkey", "123"}, {"hotkeymod", "2"}});  // Ctrl+F12
  HWND ours = MakeWindow("FrimbolaTestFocus", "", nullptr, 0, 0, 80, 60, 71);
  auto send = [](WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return SendInput(1, &input, sizeof(INPUT)) == 1;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.Focus(c.playerFocused ? nullptr : ours);
    PumpMessages();
    ASSERT_EQ(RegisterCaptureHotKey(), 1);
    const std::size_t before = player.Keys(0).size();

    ASSERT_TRUE(send(VK_CONTROL, false) && send(VK_F12, false));
    std::thread release([&] {
      Sleep(c.releaseAfterMs);
      send(VK_F12, true);
      send(VK_CONTROL, true);
    });
    if (c.releaseAfterMs == 0) release.join();
    // The hot key's message taken as the main loop takes it.
    bool hotKey = false;
    for (int waited = 0; waited < 200 && !(hotKey = TakePosted(main_, WM_HOTKEY)); ++waited) Sleep(10);
    UnregisterCaptureHotKey();
    EXPECT_TRUE(hotKey) << "no hot key message";
    if (hotKey) {
      EXPECT_EQ(RequestPlayerCopy(), 1);
    }
    if (release.joinable()) release.join();

    std::vector<std::string> got;
    for (int waited = 0; waited < 300; ++waited) {
      got = player.Keys(0);
      if (!got.empty() && got.back().rfind("up 0x43", 0) == 0) break;
      Sleep(10);
    }
    got.erase(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(before));
    const std::string keys = ::testing::PrintToString(got);
    ASSERT_GE(got.size(), 2u) << keys;
    EXPECT_EQ(got[got.size() - 2], "down 0x43 ctrl") << keys;
    EXPECT_EQ(got.back().substr(0, 7), "up 0x43") << keys;
    if (!c.playerFocused) {
      EXPECT_EQ(got.size(), 2u) << keys;
    }
    EXPECT_TRUE(RunStateHas(RS_CLIPWAIT));
  }
}


// The frame store with the output folder, the settings file and the held settings
// of the test's own.
class FrameStoreTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    ClearFrameList();
  }

  // A frame stored as the main window stores what capture left pending.
  void Store(HGLOBAL frame) {
    SetPendingFrame(frame);
    TakePosted(main_, WM_FRAMEREADY);
    StoreFrame(main_);
  }

  std::string FileName(int number) {
    char name[kPathSize + 32];
    std::snprintf(name, sizeof name, "%sA%07d.jpg", GetOutputFolder(), number);
    return name;
  }
};

// Width and height from a JPEG file's SOF0 segment (0, 0 when there is none).
std::pair<int, int> JpegSize(const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      return {bytes[i + 7] << 8 | bytes[i + 8], bytes[i + 5] << 8 | bytes[i + 6]};
    }
  }
  return {0, 0};
}

TEST_F(FrameStoreTest, JpegModeWritesTheNextNumberedFile) {
  const int savedBefore = GetSavedFileCount();
  Store(MakeFrame24(40, 30, [](int x, int y) { return Noise(x, y); }).release());
  EXPECT_FALSE(HasPendingFrame());
  EXPECT_EQ(GetFileCount(), 1002);
  EXPECT_EQ(GetSavedFileCount(), savedBefore + 1);
  std::vector<std::uint8_t> bytes = ReadFileBytes(FileName(1001));
  ASSERT_GT(bytes.size(), 6u) << FileName(1001);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  const std::vector<std::uint8_t> tail(bytes.end() - 6, bytes.end());
  EXPECT_EQ(tail, (std::vector<std::uint8_t>{0xFF, 0xD9, 'c', '-', 'Q', 'Z'}));
  EXPECT_EQ(JpegSize(bytes), std::make_pair(40, 30));

  // The size setting is read from the settings file at each frame.
  WritePrivateProfileStringA("option", "sizemethod", "2", GetIniPath());
  WritePrivateProfileStringA("option", "sizepixel", "20", GetIniPath());
  Store(MakeFrame24(40, 30, [](int x, int y) { return Noise(x, y); }).release());
  EXPECT_EQ(GetFileCount(), 1003);
  EXPECT_EQ(JpegSize(ReadFileBytes(FileName(1002))), std::make_pair(20, 15));

  // A frame the writer refuses leaves both counters: the next frame takes the same name.
  DeleteFileA(GetIniPath());
  Store(NewFrameImage(20, 20, 32, 0));
  EXPECT_FALSE(HasPendingFrame());
  EXPECT_EQ(GetFileCount(), 1003);
  EXPECT_EQ(GetSavedFileCount(), savedBefore + 2);
}

TEST_F(FrameStoreTest, GifModeFillsTheListAndReservesTheCreditSlot) {
  struct Case {
    DWORD flags;
    int firstSlot;
  } cases[] = {{OF_GIFMODE | OF_CREDIT, 1}, {OF_GIFMODE, 0}};
  for (const Case& c : cases) {
    SetOptionFlags(c.flags);
    ClearFrameList();
    HGLOBAL first = MakeFlatFrame24(16, 16, Rgb{1, 2, 3}).release();
    HGLOBAL second = MakeFlatFrame24(16, 16, Rgb{4, 5, 6}).release();
    Store(first);
    Store(second);
    EXPECT_FALSE(HasPendingFrame());
    const Recording recording = HoldRecording();
    ASSERT_EQ(recording.count, c.firstSlot + 2) << c.flags;
    if (c.firstSlot == 1) {
      EXPECT_EQ(recording.frames[0], nullptr);
      EXPECT_LE(recording.times[0], recording.times[1]);
    }
    EXPECT_EQ(recording.frames[c.firstSlot], first);
    EXPECT_EQ(recording.frames[c.firstSlot + 1], second);
    ReleaseRecording();
    EXPECT_FALSE(TakePosted(main_, WM_BUILDGIF));
  }
}

TEST_F(FrameStoreTest, FullListStopsCaptureAndAsksForTheBuild) {
  SetOptionFlags(OF_GIFMODE);
  for (int i = 0; i < kFrameListSize - 1; ++i) Store(NewFrameImage(1, 1, 24, 0));
  StartAutoCapture();
  HGLOBAL last = MakeFlatFrame24(16, 16, Rgb{7, 8, 9}).release();
  Store(last);
  EXPECT_EQ(GetFrameCount(), kFrameListSize);
  EXPECT_EQ(HoldRecording().frames[kFrameListSize - 1], last);
  ReleaseRecording();
  EXPECT_FALSE(RunStateHas(RS_AUTOCAPTURE));
  EXPECT_TRUE(TakePosted(main_, WM_BUILDGIF));

  // A frame arriving while the list is still full is discarded and asks again.
  StartAutoCapture();
  Store(MakeFlatFrame24(16, 16, Rgb{10, 11, 12}).release());
  EXPECT_FALSE(HasPendingFrame());
  EXPECT_EQ(GetFrameCount(), kFrameListSize);
  EXPECT_EQ(HoldRecording().frames[kFrameListSize - 1], last);
  ReleaseRecording();
  EXPECT_FALSE(RunStateHas(RS_AUTOCAPTURE));
  EXPECT_TRUE(TakePosted(main_, WM_BUILDGIF));
}

TEST_F(FrameStoreTest, ClearLeavesAListInUseAlone) {
  SetOptionFlags(OF_GIFMODE);
  Store(MakeFlatFrame24(16, 16, Rgb{1, 1, 1}).release());
  Store(MakeFlatFrame24(16, 16, Rgb{2, 2, 2}).release());
  const Recording recording = HoldRecording();
  ClearFrameList();
  EXPECT_EQ(GetFrameCount(), 2);
  // Still the frames they were: nothing was freed under the user of the list.
  EXPECT_EQ(PixelAt(recording.frames[0], 0, 0), (Rgb{1, 1, 1}));
  EXPECT_EQ(PixelAt(recording.frames[1], 15, 15), (Rgb{2, 2, 2}));
  ReleaseRecording();
  ClearFrameList();
  EXPECT_EQ(GetFrameCount(), 0);
  EXPECT_EQ(recording.frames[0], nullptr);
  EXPECT_EQ(recording.frames[1], nullptr);
}

}  // namespace
