// GOM Player asked for its picture: its "GXWINDOW" window gets Ctrl+C as if typed,
// and the player puts the picture on the clipboard, where the main window takes it
// during the second that follows (capture/clipboard_intake.h).
#pragma once

// 1 when the key press went to the player and the wait for its picture (RS_CLIPWAIT,
// 1000 ms) is armed or restarted; 0 when nothing was done (no player window, its
// thread not found, its input not attachable, no keyboard state to restore).
int RequestPlayerCopy();
