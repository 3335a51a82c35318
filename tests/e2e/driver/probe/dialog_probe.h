// What the driver and the dialog probe agree on. Under Wine a dialog's font, and so
// MapDialogRect, is known only in the dialog's own process: the probe, hooked into
// the program's GUI thread (WH_CALLWNDPROC), reads the dialog when the driver sends
// it a registered message, and writes its controls into a named shared block.
#pragma once

#define FRIMBOLA_DIALOG_PROBE_HOOK "DialogProbeCallWndProc"  // in the probe DLL, undecorated
#define FRIMBOLA_DIALOG_PROBE_MESSAGE "FrimbolaE2EProbeReadDialog"
#define FRIMBOLA_DIALOG_PROBE_BLOCK "FrimbolaE2EProbeDialog"

// The shared block: a line for the dialog,
//   dialog<TAB>STYLE<TAB>EXSTYLE<TAB>CLIENT-W,CLIENT-H<TAB>FONT-FACE,FONT-HEIGHT<TAB>CAPTION
// then one line per control in the dialog's Z order (its tab order),
//   ID<TAB>CLASS<TAB>STYLE<TAB>EXSTYLE<TAB>X,Y,W,H<TAB>TEXT
// style bits in hexadecimal, the rectangle in dialog units (MapDialogRect inverted; a
// value no whole dialog unit maps to is shown as "~PIXELS"; a drop-down list's height
// is its closed box's, which the system chooses), the text in UTF-8; each line ended
// by "\n", `length` bytes of them.
struct DialogProbeBlock {
  unsigned long ready;  // 1 once the probe wrote the lines
  unsigned long length;
  char text[65536 - 8];
};
