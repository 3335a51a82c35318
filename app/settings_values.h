// The settings file's values as the program holds them: the option flags, every
// key's default and the rule it is held to, and how a stored text becomes a value.
// No Win32 calls: the engine, the command-line tool and the tests use them, and the
// program reads and writes the file through app/settings.h.
#pragma once

#include <cstddef>

#include "platform/platform.h"

// Option flags (the key "flags", held as OptionFlags).
enum : DWORD {
  OF_KEYEMULATION = 0x001,   // GOM Player's picture through its copy key
  OF_GIFMODE = 0x002,        // frames stay in memory for an animated GIF
  OF_HOTKEYTOGGLE = 0x004,   // the hot key starts and stops automatic capture
  OF_FOLLOWTIMES = 0x008,    // GIF delays follow the capture times
  OF_REMOVEBORDERS = 0x010,  // cut frames to their content inside flat borders
  OF_PINDLE = 0x020,         // hand the GIF to the clip companion
  OF_SHAREDPALETTE = 0x040,  // one palette for all frames
  OF_CREDIT = 0x080,         // a credit frame opens the GIF
  OF_EXECLISTDONE = 0x100,   // the launcher list has the program's line
  OF_MOTION = 0x400,         // cut frames to the area that moves
};

// Defaults, and the lengths text keys are kept to (bytes, without the terminator).
inline constexpr char kDefaultPrefix[] = "A";
inline constexpr std::size_t kPrefixBytes = 11;
inline constexpr int kDefaultFileCount = 1001;
inline constexpr int kDefaultIntervalTimer = 10000;  // milliseconds
inline constexpr int kLongestIntervalTimer = 0x7FFFFFFF;  // the longest a window timer takes
inline constexpr int kDefaultHotKey = 0x7B;          // F12
inline constexpr int kDefaultHotKeyModifiers = 2;    // Ctrl (RegisterHotKey's MOD_CONTROL)
inline constexpr int kDefaultJpegQuality = 80;
inline constexpr int kDefaultColourSetting = 4;      // 256 colours
inline constexpr int kDefaultSizeMethod = 0;         // keep the size
inline constexpr int kDefaultSizePixel = 430;
inline constexpr int kDefaultCreditTime = 300;       // hundredths of a second
inline constexpr std::size_t kCreditTitleBytes = 63;
inline constexpr char kDefaultCreditFont[] = "ＭＳ Ｐゴシック";
inline constexpr std::size_t kFontFaceBytes = 31;    // a LOGFONT face name
inline constexpr char kDefaultCreditColour[] = "000000";
inline constexpr std::size_t kFolderBytes = 255;
inline constexpr std::size_t kNumberBoxBytes = 15;   // the settings dialog's counter, interval and hot-key boxes

// The rules values are held to.
int ClampIntervalTimer(int value);      // below 10 becomes 10
int ClampJpegQuality(int value);        // 30..100
int NormaliseColourSetting(int value);  // 0..4; any other value counts as 4
int NormaliseSizeMethod(int value);     // 0..3; any other value means no resizing (0)
// The GIF delay when "animetimer" is not set: the interval in hundredths of a second.
int DefaultAnimeTimer(int intervalTimer);

// atoi of the first 15 bytes of text (what a 16-byte read buffer keeps): leading
// white space and a sign, then the leading digits count; anything else reads as 0.
// Values beyond int saturate (as the Windows C runtime's atoi does) instead of
// overflowing. A null text reads as 0.
int ParseIniInt(const char* text);
// strtol's value held to int's range (atoi without its undefined overflow).
int SaturatingAtoi(const char* text);

// The settings dialog's hot-key text as a virtual-key code: "F" or "f" followed by
// more characters is a function key, atoi of the rest plus 111, valid for 1..12
// ("F1x" is F1); otherwise the first character, upper-cased, when it is an ASCII
// digit or letter ("F" alone is the letter). Anything else gives 0.
int HotKeyFromText(const char* text);

// The settings dialog's hot-key box for a key code: "F1".."F12", the letter or the
// digit; empty for any other code (0 is no hot key). text holds at least 4 bytes.
void FormatHotKeyText(int hotkey, char* text);

// The interval box (hundredths of a second) in milliseconds: atoi of the text times
// ten, held to 10..kLongestIntervalTimer (a large box must not overflow into a tiny
// interval).
int IntervalFromText(const char* text);

// A colour pasted from the clipboard: exactly six hexadecimal digits, read within the
// size bytes of its block up to its terminator (none needed), as "rrggbb".
bool ParsePastedColour(const char* bytes, std::size_t size, COLORREF* colour);

// The credit title as the settings file keeps it, into title (kCreditTitleBytes + 1
// bytes): the Shift-JIS text read within size bytes up to its terminator (none
// needed), only up to its first line break (one would start a stray key in the
// file), cut to kCreditTitleBytes at a whole character. Returns its length.
std::size_t CreditTitleFromText(const char* text, std::size_t size, char* title);

// The folder a folder browser's choice names, with its final backslash, into folder
// (kFolderBytes + 1 bytes): a folder gets a backslash unless it ends in one, a file
// gives the folder that holds it. Backslashes are found as characters by isLeadByte
// (the code page of the path). False when there is no folder or it does not fit.
bool FolderOfBrowsedPath(const char* path, bool isFolder, bool (*isLeadByte)(unsigned char), char* folder);

// "rrggbb" read like sscanf with "%02x%02x%02x" into red, green and blue that start
// at 0: each field skips white space, then takes one or two hexadecimal digits (no
// sign or "0x" prefix: the stored form never has one). *colour always gets the
// channels read so far; the result is true only when all three were read.
bool ParseCreditColour(const char* text, COLORREF* colour);
// Writes "rrggbb" (lower case) into text, which holds at least 7 bytes.
void FormatCreditColour(COLORREF colour, char* text);

// "left,top,right,bottom", each read like atoi: all four zero when the text is
// empty or lacks one of the three commas.
void ParseWindowRect(const char* text, RECT* rect);
