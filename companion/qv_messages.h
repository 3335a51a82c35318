// The messages between Frimbola's GIF panel and the region-selection companion Qv,
// shared by both programs so the numbers and the class name live in one place.
#pragma once

// Qv's hidden window, found by FindWindowA.
inline constexpr char kQvClassName[] = "Qv Touroku Kurasu";

// One message number both ways (WM_USER + 80). To Qv, lParam says what the panel
// wants; to the panel, it carries the marked rectangle.
inline constexpr unsigned kQvMessage = 0x0400 + 80;
// lParam codes of kQvMessage sent to Qv.
enum QvRequestCode : long {
  kQvUnregister = 0,  // wParam: the panel that leaves
  kQvRequest = 2,     // wParam 0: start a selection
  kQvRegister = 1104, // wParam: the panel that reports go to
};
