/*
 * Turns the settings file's stored texts into the values the program holds and back, keeping each
 * value to its rule. Numbers go through ParseIniInt and SaturatingAtoi, colours through one
 * hex-field reader, and text cuts through CutAtCharacter so no half character is left.
 */
#include "app/settings_values.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/shift_jis.h"

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One "%02x" field: white space first (not counted in the width), then up to two
// hexadecimal digits. Advances *text past what it took.
bool ReadHexField(const char** text, unsigned* value) {
  const char* p = *text;
  while (IsSpace(*p)) ++p;
  int digits = 0;
  unsigned result = 0;
  // Stops at two digits or the first non-digit: "0ff" takes "0f" and leaves "f" for the next
  // field.
  for (int digit; digits < 2 && (digit = HexDigitValue(*p)) >= 0; ++digits, ++p) result = result * 16 + digit;
  // With no digit *text stays put, which ends the caller's count of fields.
  if (digits == 0) return false;
  *text = p;
  *value = result;
  return true;
}

}  // namespace

// strtol saturates at the range of long, which is int's on Windows and wider
// natively, so both builds clamp to int alike.
int SaturatingAtoi(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int ParseIniInt(const char* text) {
  if (!text) return 0;
  char buffer[16] = {};
  // At most 15 bytes are copied so the terminator stays: "12345678901234567" reads as
  // 123456789012345, which saturates to INT_MAX.
  for (std::size_t i = 0; i < sizeof buffer - 1 && text[i]; ++i) buffer[i] = text[i];
  return SaturatingAtoi(buffer);
}

int ClampIntervalTimer(int value) { return value < 10 ? 10 : value; }

int ClampJpegQuality(int value) {
  if (value < 30) return 30;
  if (value > 100) return 100;
  return value;
}

int NormaliseColourSetting(int value) { return value >= 0 && value <= 4 ? value : kDefaultColourSetting; }

int NormaliseSizeMethod(int value) { return value >= 0 && value <= 3 ? value : kDefaultSizeMethod; }

int DefaultAnimeTimer(int intervalTimer) { return intervalTimer / 10; }

int HotKeyFromText(const char* text) {
  if (!text || !text[0]) return 0;
  if ((text[0] == 'F' || text[0] == 'f') && text[1]) {
    const int number = SaturatingAtoi(text + 1);
    // Function-key codes start at 112 for F1: "F5" gives 116, while "F13" and "Fx" give 0.
    return number >= 1 && number <= 12 ? number + 111 : 0;
  }
  char key = text[0];
  // Letter keys' virtual-key codes are the upper-case ASCII codes, so "a" and "A" both give 65.
  if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return key;
  return 0;
}

bool ParseCreditColour(const char* text, COLORREF* colour) {
  unsigned channels[3] = {0, 0, 0};
  int read = 0;
  if (text) {
    while (read < 3 && ReadHexField(&text, &channels[read])) ++read;
  }
  *colour = static_cast<COLORREF>(channels[0] | channels[1] << 8 | channels[2] << 16);
  return read == 3;
}

void FormatHotKeyText(int hotkey, char* text) {
  text[0] = 0;
  // The inverse of HotKeyFromText: 0x70 (112) minus 111 gives "F1".
  if (hotkey >= 0x70 && hotkey <= 0x7B) {
    std::snprintf(text, 4, "F%d", hotkey - 111);
  } else if ((hotkey >= 'A' && hotkey <= 'Z') || (hotkey >= '0' && hotkey <= '9')) {
    text[0] = static_cast<char>(hotkey);
    text[1] = 0;
  }
}

int IntervalFromText(const char* text) {
  // Multiplied in long long so INT_MAX times ten cannot wrap; "-5" gives -50, then 10.
  const long long milliseconds = static_cast<long long>(ParseIniInt(text)) * 10;
  if (milliseconds > kLongestIntervalTimer) return kLongestIntervalTimer;
  return ClampIntervalTimer(static_cast<int>(milliseconds < INT_MIN ? INT_MIN : milliseconds));
}

bool ParsePastedColour(const char* bytes, std::size_t size, COLORREF* colour) {
  if (!bytes) return false;
  std::size_t length = 0;
  while (length < size && bytes[length]) ++length;
  if (length != 6) return false;
  char text[7] = {};
  // The block may lack a terminator, so the digits go into a terminated buffer; checking each as a
  // digit also keeps out the white space ParseCreditColour would skip.
  for (std::size_t i = 0; i < 6; ++i) {
    if (HexDigitValue(bytes[i]) < 0) return false;
    text[i] = bytes[i];
  }
  return ParseCreditColour(text, colour);
}

std::size_t CreditTitleFromText(const char* text, std::size_t size, char* title) {
  std::size_t length = 0;
  // A line break is never the second byte of a Shift-JIS character.
  while (text && length < size && text[length] && text[length] != '\r' && text[length] != '\n') ++length;
  // Cut by bytes first; CutAtCharacter then drops a trailing lead byte, so the length returned can
  // be 62.
  if (length > kCreditTitleBytes) length = kCreditTitleBytes;
  if (length > 0) std::memcpy(title, text, length);
  title[length] = 0;
  CutAtCharacter(title, kCreditTitleBytes);
  return std::strlen(title);
}

bool FolderOfBrowsedPath(const char* path, bool isFolder, bool (*isLeadByte)(unsigned char), char* folder) {
  if (!path || !path[0]) return false;
  // The last backslash as a character, and whether it ends the path.
  std::size_t length = 0, lastBackslash = std::string_view::npos;
  while (path[length]) {
    if (path[length] == '\\') lastBackslash = length;
    // Stepping over a lead byte's second byte keeps a trail byte equal to a backslash from
    // counting as one.
    length += isLeadByte(static_cast<unsigned char>(path[length])) && path[length + 1] ? 2 : 1;
  }
  std::size_t keep;
  bool addBackslash = false;
  if (isFolder) {
    keep = length;
    // length is at least 1 here; "C:\Pics" (last backslash at 2 of 7) becomes "C:\Pics\", and
    // "C:\" stays as it is.
    addBackslash = lastBackslash != length - 1;
  } else {
    if (lastBackslash == std::string_view::npos) return false;
    // A file keeps everything through its last backslash: "C:\Pics\a.bmp" gives "C:\Pics\".
    keep = lastBackslash + 1;
  }
  if (keep + (addBackslash ? 1 : 0) > kFolderBytes) return false;
  std::memcpy(folder, path, keep);
  if (addBackslash) folder[keep++] = '\\';
  folder[keep] = 0;
  return true;
}

void FormatCreditColour(COLORREF colour, char* text) {
  // Seven bytes hold six digits and the terminator; red is the low byte.
  std::snprintf(text, 7, "%02x%02x%02x", static_cast<unsigned>(colour & 0xFF),
                static_cast<unsigned>(colour >> 8 & 0xFF), static_cast<unsigned>(colour >> 16 & 0xFF));
}

void ParseWindowRect(const char* text, RECT* rect) {
  *rect = RECT{0, 0, 0, 0};
  if (!text || !text[0]) return;
  const char* fields[4] = {text, nullptr, nullptr, nullptr};
  // All three commas are found before any field is read, so a short text leaves all four zero;
  // each atoi stops at its comma.
  for (int i = 1; i < 4; ++i) {
    const char* comma = std::strchr(fields[i - 1], ',');
    if (!comma) return;
    fields[i] = comma + 1;
  }
  rect->left = SaturatingAtoi(fields[0]);
  rect->top = SaturatingAtoi(fields[1]);
  rect->right = SaturatingAtoi(fields[2]);
  rect->bottom = SaturatingAtoi(fields[3]);
}
