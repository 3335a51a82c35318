// The settings file (frimbola.ini in the data folder): every key is read and written
// here, through an accessor that names its default and applies its rule once. A few
// keys are read at start and held for the run; the others are read at each use, so a
// value written by the settings dialog counts from the next capture or build.
#pragma once

#include <cstddef>

#include "app/settings_values.h"
#include "app/shift_jis.h"
#include "platform/platform.h"

// The file's plain forms: a number read like atoi of a 16-byte text (saturating),
// a text of any length cut to its buffer, and the panel's rectangle.
int ReadIniInt(const char* section, const char* key, int defaultValue);
void WriteIniInt(const char* section, const char* key, int value);
// A text key into buffer (size bytes): always terminated, and never ending in the
// first half of a double-byte character (Shift-JIS unless another code page's lead
// bytes are named) when the value was longer.
void ReadIniText(const char* section, const char* key, const char* defaultValue, char* buffer, std::size_t size,
                 bool (*isLeadByte)(unsigned char) = IsShiftJisLeadByte);
void WriteIniText(const char* section, const char* key, const char* value);
void ReadWindowRect(RECT* rect);
void WriteWindowRect(const RECT* rect);

// Held for the run. The option flags are read first at start, the other held keys
// (prefix, filecount, intervaltimer, hotkey, hotkeymod, jpegquality) once the output
// folder is known.
void ReadOptionFlags();
void ReadHeldSettings();
bool HasOption(DWORD flag);
DWORD GetOptionFlags();
void SetOptionFlags(DWORD flags);
const char* GetFilePrefix();  // at most 11 bytes
int GetFileCount();
void AdvanceFileCount();      // after a file was written under the number
int GetIntervalTimer();       // milliseconds, at least 10
int GetHotKey();              // virtual-key code, 0 for none
int GetHotKeyModifiers();     // RegisterHotKey's modifier bits
int GetJpegQuality();         // 30..100
// Writes the counter (when Windows asks to end the logon) and, at the end of a run,
// the counter and the option flags.
void SaveFileCount();
void SaveRunSettings();

// What the settings dialog changes: the held keys in memory and, but for the
// counter (saved with the run), in the file; each held to its rule here.
void SetFilePrefix(const char* prefix);   // cut to 11 bytes at a whole character
void SetFileCount(int count);
void SetIntervalTimer(int milliseconds);  // at least 10
void SetJpegQuality(int quality);         // 30..100
void SetHotKey(int key, int modifiers);

// Read at each use.
void ReadOutputFolderSetting(char* folder);  // kPathSize bytes; empty when not set
void WriteOutputFolderSetting(const char* folder);
int ReadSizeMethod();                        // 0..3
int ReadSizePixel();
int ReadColourSetting();                     // 0..4
int ReadAnimeTimer();                        // hundredths of a second
int ReadCreditTime();                        // hundredths of a second
void ReadCreditTitleSetting(char* title);    // kCreditTitleBytes + 1 bytes
void ReadCreditFont(char* face);             // kFontFaceBytes + 1 bytes
COLORREF ReadCreditColour();
// Written by the settings dialog.
void WriteColourSetting(int index);
void WriteSizeMethod(int index);
void WriteAnimeTimer(int delay);
void WriteSizePixel(int pixels);
void WriteCreditTime(int delay);
void WriteCreditFont(const char* face);  // cut to 31 bytes at a whole character
void WriteCreditColour(COLORREF colour);
// Written by the control panel when it closes: its first line, cut to 63 bytes.
void WriteCreditTitleSetting(const char* title);
