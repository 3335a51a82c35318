// RunState: the run-time state bits of the program, never stored. Start-up owns
// the word; every part reads and changes it through these functions.
#pragma once

#include "platform/platform.h"

enum : DWORD {
  RS_RESTART = 0x001,       // rebuild the main window when the loop ends
  RS_CLIPWAIT = 0x002,      // a frame is expected on the clipboard
  RS_BUSY = 0x004,          // a modal interaction or a capture runs
  RS_STOREPENDING = 0x008,  // a single frame waits for the frame store
  RS_AUTOCAPTURE = 0x010,   // automatic capture runs (timer 3)
  RS_CMDFOLDER = 0x020,     // the output folder came from the command line
  RS_DEFINE = 0x040,        // the command line asked for the settings dialog
  RS_REOPENPANEL = 0x080,   // recreate the control panel after the settings dialog
  RS_BUILDING = 0x100,      // a GIF build runs
};

// True when any of bits is set.
bool RunStateHas(DWORD bits);
void SetRunState(DWORD bits);
void ClearRunState(DWORD bits);
// A restarted main window starts with no bit set.
void ResetRunState();

// Sets bits for the lifetime of the guard; on every way out it clears the ones it
// set itself (a bit that was already set stays, for whoever set it).
class RunStateScope {
 public:
  explicit RunStateScope(DWORD bits);
  ~RunStateScope();
  RunStateScope(const RunStateScope&) = delete;
  RunStateScope& operator=(const RunStateScope&) = delete;

 private:
  DWORD added_;
};
