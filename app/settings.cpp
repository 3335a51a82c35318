/*
 * Reads and writes the settings file named by GetIniPath through the private-profile API, under
 * section "option" except for the window rectangle. The option flags and the held settings live in
 * memory for the run: ReadOptionFlags and ReadHeldSettings load them at start. Most setters write
 * their value at once, but the file count and the flags reach the file only through SaveFileCount
 * and SaveRunSettings. The remaining keys are read from the file on each call. Every text that is
 * read ends at the index passed to CutAtCharacter.
 */
#include "app/settings.h"

#include <cstdio>
#include <cstring>

#include "app/paths.h"
#include "app/shift_jis.h"
#include "ui/display_text.h"

namespace {

const char kOption[] = "option";

DWORD OptionFlags = 0;

// The keys held in memory for the run, named as in the file.
struct HeldSettings {
  char prefix[kPrefixBytes + 1];
  int filecount;
  int intervaltimer;
  int hotkey;
  int hotkeymod;
  int jpegquality;
};
// These defaults stand until ReadHeldSettings runs; until then the prefix is empty.
HeldSettings Settings = {{}, kDefaultFileCount, kDefaultIntervalTimer, kDefaultHotKey, kDefaultHotKeyModifiers,
                         kDefaultJpegQuality};

}  // namespace

// The default is formatted as text and passed in as the profile default. A missing key therefore
// goes through the same ParseIniInt as a stored value, and a value is read as at most 15
// characters.
int ReadIniInt(const char* section, const char* key, int defaultValue) {
  char fallback[16];
  std::snprintf(fallback, sizeof fallback, "%d", defaultValue);
  char value[16];
  ReadIniText(section, key, fallback, value, sizeof value);
  return ParseIniInt(value);
}

void WriteIniInt(const char* section, const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileStringA(section, key, text, GetIniPath());
}

void ReadIniText(const char* section, const char* key, const char* defaultValue, char* buffer, std::size_t size,
                 bool (*isLeadByte)(unsigned char)) {
  // Cleared first: when the last character does not fit, Wine counts a byte it never
  // wrote (it leaves the buffer's byte there and terminates behind it), and Windows
  // may keep the first byte of that character.
  std::memset(buffer, 0, size);
  const DWORD length =
      GetPrivateProfileStringA(section, key, defaultValue, buffer, static_cast<DWORD>(size), GetIniPath());
  // The buffer is terminated within its size whatever length is reported. For a buffer of 16 and a
  // stored value of 20 characters, the terminator lands at index 15. CutAtCharacter then receives
  // that last index and the lead-byte test, which is the header's default when a caller passes
  // none.
  buffer[length < size ? length : size - 1] = 0;
  CutAtCharacter(buffer, size - 1, isLeadByte);
}

void WriteIniText(const char* section, const char* key, const char* value) {
  WritePrivateProfileStringA(section, key, value, GetIniPath());
}

void ReadWindowRect(RECT* rect) {
  char text[64];
  ReadIniText("window", "rect", "", text, sizeof text);
  ParseWindowRect(text, rect);
}

void WriteWindowRect(const RECT* rect) {
  char text[64];
  // The four edges are written as one comma-separated text, such as "10,20,310,220", which
  // ReadWindowRect hands to ParseWindowRect.
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", static_cast<int>(rect->left), static_cast<int>(rect->top),
                static_cast<int>(rect->right), static_cast<int>(rect->bottom));
  WriteIniText("window", "rect", text);
}

void ReadOptionFlags() { OptionFlags = static_cast<DWORD>(ReadIniInt(kOption, "flags", 0)); }

void ReadHeldSettings() {
  ReadIniText(kOption, "prefix", kDefaultPrefix, Settings.prefix, sizeof Settings.prefix);
  Settings.filecount = ReadIniInt(kOption, "filecount", kDefaultFileCount);
  // Interval and quality are clamped both here and in their setters, so an out-of-range value in
  // the file never reaches the timer or the encoder.
  Settings.intervaltimer = ClampIntervalTimer(ReadIniInt(kOption, "intervaltimer", kDefaultIntervalTimer));
  Settings.hotkey = ReadIniInt(kOption, "hotkey", kDefaultHotKey);
  Settings.hotkeymod = ReadIniInt(kOption, "hotkeymod", kDefaultHotKeyModifiers);
  Settings.jpegquality = ClampJpegQuality(ReadIniInt(kOption, "jpegquality", kDefaultJpegQuality));
}

bool HasOption(DWORD flag) { return (OptionFlags & flag) != 0; }
DWORD GetOptionFlags() { return OptionFlags; }
void SetOptionFlags(DWORD flags) { OptionFlags = flags; }
const char* GetFilePrefix() { return Settings.prefix; }
int GetFileCount() { return Settings.filecount; }
// This advances only the copy in memory; the file sees it through SaveFileCount.
void AdvanceFileCount() { ++Settings.filecount; }
int GetIntervalTimer() { return Settings.intervaltimer; }
int GetHotKey() { return Settings.hotkey; }
int GetHotKeyModifiers() { return Settings.hotkeymod; }
int GetJpegQuality() { return Settings.jpegquality; }

void SetFilePrefix(const char* prefix) {
  // strncpy leaves no terminator when the prefix has kPrefixBytes or more bytes, hence the
  // explicit one before the cut and the write.
  std::strncpy(Settings.prefix, prefix, kPrefixBytes);
  Settings.prefix[kPrefixBytes] = 0;
  CutAtCharacter(Settings.prefix, kPrefixBytes);
  WriteIniText(kOption, "prefix", Settings.prefix);
}

// Unlike the setters below it, this one does not write to the file.
void SetFileCount(int count) { Settings.filecount = count; }

void SetIntervalTimer(int milliseconds) {
  Settings.intervaltimer = ClampIntervalTimer(milliseconds);
  WriteIniInt(kOption, "intervaltimer", Settings.intervaltimer);
}

void SetJpegQuality(int quality) {
  Settings.jpegquality = ClampJpegQuality(quality);
  WriteIniInt(kOption, "jpegquality", Settings.jpegquality);
}

// Key and modifiers are stored as given, without checks, both in memory and in the file.
void SetHotKey(int key, int modifiers) {
  Settings.hotkey = key;
  Settings.hotkeymod = modifiers;
  WriteIniInt(kOption, "hotkey", key);
  WriteIniInt(kOption, "hotkeymod", modifiers);
}

// This runs at WM_QUERYENDSESSION and as part of SaveRunSettings.
void SaveFileCount() { WriteIniInt(kOption, "filecount", Settings.filecount); }

void SaveRunSettings() {
  SaveFileCount();
  // The flags are written only here, so a change made through SetOptionFlags reaches the file at
  // exit or at the end of the session.
  WriteIniInt(kOption, "flags", static_cast<int>(OptionFlags));
}

// A path for the file functions, in the system's code page: "C:\Café" under code page
// 1252 ends in a letter, not in the first half of a Shift-JIS character.
void ReadOutputFolderSetting(char* folder) {
  // The buffer must hold kPathSize bytes. A missing key gives an empty text, and start-up then
  // falls back to the default folder.
  ReadIniText(kOption, "outputfolder", "", folder, kPathSize, IsSystemLeadByte);
}

void WriteOutputFolderSetting(const char* folder) { WriteIniText(kOption, "outputfolder", folder); }

int ReadSizeMethod() { return NormaliseSizeMethod(ReadIniInt(kOption, "sizemethod", kDefaultSizeMethod)); }

int ReadSizePixel() { return ReadIniInt(kOption, "sizepixel", kDefaultSizePixel); }

int ReadColourSetting() { return NormaliseColourSetting(ReadIniInt(kOption, "colors", kDefaultColourSetting)); }

// The default delay derives from the held interval, so it reflects the file's interval only after
// ReadHeldSettings.
int ReadAnimeTimer() { return ReadIniInt(kOption, "animetimer", DefaultAnimeTimer(Settings.intervaltimer)); }

int ReadCreditTime() { return ReadIniInt(kOption, "credittime", kDefaultCreditTime); }

void ReadCreditTitleSetting(char* title) { ReadIniText(kOption, "credittitle", "", title, kCreditTitleBytes + 1); }

void ReadCreditFont(char* face) {
  // stored is as long as a path, so a face name longer than kFontFaceBytes is read whole and then
  // refused. face needs kFontFaceBytes + 1 bytes.
  char stored[kPathSize];
  ReadIniText(kOption, "creditfont", kDefaultCreditFont, stored, sizeof stored);
  // A longer name than the face field holds names no font GDI could find; cut short it
  // could name an unrelated one, so the default face stands in for it.
  std::strcpy(face, std::strlen(stored) <= kFontFaceBytes ? stored : kDefaultCreditFont);
}

COLORREF ReadCreditColour() {
  char text[16];
  ReadIniText(kOption, "creditcolor", kDefaultCreditColour, text, sizeof text);
  COLORREF colour;
  ParseCreditColour(text, &colour);  // pairs that do not read stay 0, as sscanf leaves them
  return colour;
}

void WriteColourSetting(int index) { WriteIniInt(kOption, "colors", index); }
void WriteSizeMethod(int index) { WriteIniInt(kOption, "sizemethod", index); }
void WriteAnimeTimer(int delay) { WriteIniInt(kOption, "animetimer", delay); }
void WriteSizePixel(int pixels) { WriteIniInt(kOption, "sizepixel", pixels); }
void WriteCreditTime(int delay) { WriteIniInt(kOption, "credittime", delay); }

void WriteCreditFont(const char* face) {
  // The zero fill means that a face of kFontFaceBytes or more still ends with a terminator after
  // strncpy.
  char kept[kFontFaceBytes + 1] = {};
  std::strncpy(kept, face, kFontFaceBytes);
  CutAtCharacter(kept, kFontFaceBytes);
  WriteIniText(kOption, "creditfont", kept);
}

void WriteCreditTitleSetting(const char* title) {
  char kept[kCreditTitleBytes + 1];
  // CreditTitleFromText receives the whole length of the title and fills kept, which has room for
  // kCreditTitleBytes and a terminator.
  CreditTitleFromText(title, std::strlen(title), kept);
  WriteIniText(kOption, "credittitle", kept);
}

void WriteCreditColour(COLORREF colour) {
  // The buffer has room for six characters and a terminator.
  char text[7];
  FormatCreditColour(colour, text);
  WriteIniText(kOption, "creditcolor", text);
}
