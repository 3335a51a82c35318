// Resource ids shared by the resource script and the program.
#pragma once

#define IDI_FRIMBOLA 101     // the program and the idle tray icon
#define IDI_CAPTURING 102    // the tray icon while automatic capture runs
#define IDI_FOLDER 103       // settings dialog: folder button
#define IDI_PANEL_FIRST 104  // control panel buttons: 104 to 108
#define IDI_AUTOCAPTURE 104  // control panel: start / stop automatic capture
#define IDI_ONEFRAME 105     // control panel: one frame (or stop automatic capture)
#define IDI_BUILDGIF 106     // control panel: build the animated GIF
#define IDI_CLEARFRAMES 107  // control panel: clear the recorded frames
#define IDI_REGION 108       // control panel: ask the region-selection companion
#define IDI_FONT 109         // settings dialog: font button

// The settings dialog and its controls.
#define IDD_SETTINGS 102
#define IDC_OUTPUTFOLDER 1000
#define IDC_INTERVAL 1001
#define IDC_HOTKEY 1002
#define IDC_HOTKEYSHIFT 1003
#define IDC_HOTKEYCTRL 1004
#define IDC_HOTKEYALT 1005
#define IDC_BROWSEFOLDER 1006
#define IDC_FILECOUNT 1007
#define IDC_PREFIX 1008
#define IDC_TESTHOTKEY 1009
#define IDC_KEYEMULATION 1010
#define IDC_JPEGQUALITY 1011
#define IDC_GIFMODE 1012
#define IDC_HOTKEYTOGGLE 1013
#define IDC_COLORS 1014
#define IDC_ANIMETIMER 1015
#define IDC_FOLLOWTIMES 1016
#define IDC_SIZEMETHOD 1017
#define IDC_SIZEPIXEL 1018
#define IDC_REMOVEBORDERS 1019
#define IDC_PINDLE 1020
#define IDC_SHAREDPALETTE 1021
#define IDC_CREDIT 1022
#define IDC_CREDITFONT 1023
#define IDC_CREDITTIME 1024
#define IDC_CHOOSEFONT 1025
#define IDC_CREDITCOLOR 1026
#define IDC_MOTION 1027

#define IDD_PROGRESS 103
#define IDC_PROGRESS_BAR 1013
#define IDC_ELAPSED 1016
#define IDC_REMAINING 1017
#define IDC_STEPNAME 1020

// The GIF control panel: dialog 101, or 108 with the credit title box above the buttons.
#define IDD_GIFPANEL 101
#define IDD_GIFPANEL_CREDIT 108
#define IDC_CREDITTITLE 1000
#define IDC_PANEL_AUTOCAPTURE 1006
#define IDC_PANEL_ONEFRAME 1007
#define IDC_PANEL_CLEAR 1008
#define IDC_PANEL_BUILD 1009
#define IDC_PANEL_REGION 1010

#define IDD_MENUANCHOR 107
#define IDD_ABOUT 155

#define IDR_CREDITFRAME 201  // RCDATA: the default credit template, frame.gif
