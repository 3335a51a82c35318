#include "capture/player_capture.h"

#include <cstring>

#include "app/app.h"
#include "app/settings.h"
#include "capture/frame_store.h"
#include "capture/key_emulation.h"
#include "capture/screen_capture.h"
#include "gif/trim.h"
#include "platform/scoped.h"
#include "ui/dialog_placement.h"
#include "ui/display_text.h"
#include "ui/gif_panel.h"

namespace {

// The window the region-selection companion marked through the control panel, and
// the marked rectangle in its client coordinates.
HWND regionWindow = nullptr;
RECT cutRect = {0, 0, 0, 0};
// With motion extraction: the window under the centre of the panel's monitor, fixed
// at the first frame of a take.
HWND centreWindow = nullptr;

// The media player's video window found by the last search, kept while it exists.
HWND videoWindow = nullptr;
// What the top-level search found.
HWND enumResult = nullptr;

// Classes and titles tested inside the enumerations are compared byte for byte,
// case included (FindWindow would also match other cases).
bool ClassIs(HWND window, const char* name) {
  char className[256];
  return GetClassNameA(window, className, sizeof className) > 0 && std::strcmp(className, name) == 0;
}

// Descendants of the skin host's plug-in host: the first video control container.
BOOL CALLBACK FindControlContainer(HWND window, LPARAM) {
  if (!ClassIs(window, "CWmpControlCntr")) return TRUE;
  enumResult = window;
  return FALSE;
}

// Top-level windows: the skin host titled "Windows Media Player" whose plug-in host
// holds a video control container.
BOOL CALLBACK FindSkinHostVideo(HWND window, LPARAM) {
  char title[256];
  if (GetWindowTextA(window, title, sizeof title) <= 0) return TRUE;
  if (std::strcmp(title, "Windows Media Player") != 0) return TRUE;
  if (!ClassIs(window, "WMP Skin Host")) return TRUE;
  HWND pluginHost = FindWindowExA(window, nullptr, "WMP Plugin UI Host", nullptr);
  if (!pluginHost) return TRUE;
  EnumChildWindows(pluginHost, FindControlContainer, 0);
  return enumResult == nullptr;
}

// Descendants of the player application's host: the first video window.
BOOL CALLBACK FindAppVideoWindow(HWND window, LPARAM) {
  if (!ClassIs(window, "WMPVideoWindow")) return TRUE;
  videoWindow = window;
  return FALSE;
}

int CaptureIntoPending(HWND window) {
  HGLOBAL frame = CaptureWindowArea(window);
  if (!frame) return 0;
  SetPendingFrame(frame);
  return 1;
}

// The player paths release the waiting frame before they capture, so a failed
// capture there leaves no frame pending.
int ReplacePendingWithCapture(HWND window) {
  DropPendingFrame();
  return CaptureIntoPending(window);
}

// The marked rectangle of the region window's image. The image is the whole window,
// its caption and borders included, while the rectangle was marked in client
// coordinates: it moves by the client area's offset in the window, so the frame
// shows exactly the marked part of the screen. The crop cuts back what reaches
// beyond the image; the stored rectangle stays as it was marked.
int CaptureRegionWindow() {
  if (regionWindow && !IsWindow(regionWindow)) regionWindow = nullptr;
  if (!regionWindow) return 0;
  RECT window;
  POINT client = {0, 0};
  if (!GetWindowRect(regionWindow, &window) || !ClientToScreen(regionWindow, &client)) return 0;
  OwnedGlobal whole(CaptureWindowArea(regionWindow));
  if (!whole) return 0;
  RECT cut = cutRect;
  OffsetRect(&cut, client.x - window.left, client.y - window.top);
  HGLOBAL frame = CropFrame(whole.get(), &cut);
  if (!frame) return 0;
  SetPendingFrame(frame);
  return 1;
}

int CaptureCentreWindow() {
  if (centreWindow && !IsWindow(centreWindow)) centreWindow = nullptr;
  HWND panel = GetGifPanel();
  if (!centreWindow && HasOption(OF_MOTION) && panel && GetFrameCount() <= 0 && HasOption(OF_GIFMODE)) {
    RECT panelRect, monitor;
    if (GetWindowRect(panel, &panelRect)) {
      GetMonitorRectOfRect(&monitor, &panelRect);
      const POINT centre{monitor.left + (monitor.right - monitor.left) / 2,
                         monitor.top + (monitor.bottom - monitor.top) / 2};
      centreWindow = WindowFromPoint(centre);
    }
  }
  if (!centreWindow) return 0;
  if (CaptureIntoPending(centreWindow)) return 1;
  centreWindow = nullptr;
  return 0;
}

int CaptureMediaPlayer() {
  if (videoWindow && !IsWindow(videoWindow)) videoWindow = nullptr;
  if (!videoWindow) {
    enumResult = nullptr;
    EnumWindows(FindSkinHostVideo, 0);
    videoWindow = enumResult;
  }
  if (!videoWindow) {
    HWND player = FindWindowA("WMPlayerApp", nullptr);
    HWND host = player ? FindWindowExA(player, nullptr, "WMPAppHost", nullptr) : nullptr;
    if (!host) return 0;
    EnumChildWindows(host, FindAppVideoWindow, 0);
    if (!videoWindow) return 0;
  }
  return ReplacePendingWithCapture(videoWindow);
}

}  // namespace

int CaptureFrame() {
  if (CaptureTargetWindow()) return 1;
  if (CapturePlayerApp()) return 1;
  // Once frames are recorded a missed frame is not worth interrupting the take for.
  if (GetFrameCount() <= 0) ShowWarning(kWarnNothingToCapture, GetGifPanel());
  return 0;
}

void SetCaptureRegion(HWND window, const RECT& cut) {
  regionWindow = window;
  cutRect = cut;
}

void ClearCaptureRegion() { regionWindow = nullptr; }

bool HasCaptureRegion() { return regionWindow && IsWindow(regionWindow); }

void ClearCentreWindow() { centreWindow = nullptr; }

int CaptureTargetWindow() {
  if (CaptureRegionWindow()) return 1;
  if (CaptureCentreWindow()) return 1;
  return CaptureMediaPlayer();
}

int CapturePlayerApp() {
  // A store application's frame that is there without its input sink ends the search:
  // that player is the one in use, and no other player is photographed in its place.
  static const char* const kStoreAppTitles[] = {"GOM Player App", "映画 & テレビ"};
  for (const char* title : kStoreAppTitles) {
    // The titles are Shift-JIS like every text of the program: compared as wide text,
    // "映画 & テレビ" is found whatever the system's code page.
    HWND frameWindow = FindWindowW(L"ApplicationFrameWindow", WideFromShiftJis(title).c_str());
    if (!frameWindow) continue;
    HWND inputSink = FindWindowExA(frameWindow, nullptr, "ApplicationFrameInputSinkWindow", nullptr);
    if (!inputSink) return 0;
    return CaptureIntoPending(inputSink);
  }
  // With key emulation the player is asked for its picture instead of photographed.
  if (HasOption(OF_KEYEMULATION)) return RequestPlayerCopy();

  HWND player = FindWindowA("GomPlayer1.x", nullptr);
  HWND video = player ? FindWindowExA(player, nullptr, "GomVideo", nullptr) : nullptr;
  if (!video) return 0;
  HWND target = GetWindow(video, GW_CHILD);
  return ReplacePendingWithCapture(target ? target : video);
}
