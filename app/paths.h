// The program's paths, fixed at start: the data folder shared with the companions,
// the settings file in it, the executable's folder and the output folder. Start-up
// sets them; the main window changes the output folder on a hand-over. Paths are
// ANSI strings of at most 255 bytes, folders end with a backslash.
#pragma once

#include "platform/platform.h"

constexpr int kPathSize = 256;

const char* GetAppDataFolder();  // ...\Application Data\Qv\ (shared with the companions)
const char* GetIniPath();        // the data folder + "frimbola.ini"
const char* GetExeFolder();      // the executable's folder, with its final backslash
const char* GetOutputFolder();   // where frames and GIFs go, with its final backslash

// The data folder, and with it the settings file; false, changing nothing, when the
// settings file's path would not fit.
bool SetAppDataFolder(const char* folder);
// The executable's folder from its full path; false, changing nothing, when the
// path has no backslash.
bool SetExeFolder(const char* executablePath);
// A folder that passed IsUsableFolder.
void SetOutputFolder(const char* folder);

// A special folder of the shell (CSIDL_APPDATA, CSIDL_MYPICTURES) into buffer
// (kPathSize bytes); false when the shell has none or it does not fit.
bool GetShellFolderPath(int csidl, char* buffer);
// The full path of the running program (GetModuleFileNameA), always terminated.
void GetExecutablePath(char* buffer);

// Appends text to a path buffer of kPathSize bytes; false, leaving it alone, when
// the result would not fit.
bool AppendPath(char* path, const char* text);
// Checks a folder path in place and leaves a usable one ending in one backslash.
int IsUsableFolder(char* path);
