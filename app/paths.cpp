/*
 * Holds four fixed-size path buffers that start-up fills and every part reads through the getters.
 * Each setter checks the length against kPathSize before it copies, so the buffers always stay
 * terminated. Backslashes are searched by character with _mbsrchr. IsUsableFolder accepts only
 * drive-letter paths and rewrites an accepted one in place so that it ends in exactly one
 * backslash.
 */
#include "app/paths.h"

#include <mbstring.h>
#include <shlobj.h>
#include <sys/stat.h>

#include <cstring>

namespace {

// These are zero-initialised statics, so a getter returns an empty string until its setter has
// run.
char AppDataFolder[kPathSize];
char IniPath[kPathSize];
char ExeFolder[kPathSize];
char OutputFolder[kPathSize];

const char kIniName[] = "frimbola.ini";

// The last backslash of a path, as a character: a trail byte of a Shift-JIS
// character may be 0x5C.
char* LastBackslash(char* path) {
  return reinterpret_cast<char*>(_mbsrchr(reinterpret_cast<unsigned char*>(path), '\\'));
}

}  // namespace

const char* GetAppDataFolder() { return AppDataFolder; }
const char* GetIniPath() { return IniPath; }
const char* GetExeFolder() { return ExeFolder; }
const char* GetOutputFolder() { return OutputFolder; }

bool SetAppDataFolder(const char* folder) {
  const std::size_t length = std::strlen(folder);
  // sizeof kIniName is 13 because it counts the terminator. A folder of 243 bytes therefore gives
  // a 255-byte settings path, while one of 244 bytes is refused.
  if (length + sizeof kIniName > kPathSize) return false;
  std::memcpy(AppDataFolder, folder, length + 1);
  std::memcpy(IniPath, folder, length);
  std::memcpy(IniPath + length, kIniName, sizeof kIniName);
  return true;
}

bool SetExeFolder(const char* executablePath) {
  char folder[kPathSize];
  if (std::strlen(executablePath) >= kPathSize) return false;
  std::strcpy(folder, executablePath);
  char* slash = LastBackslash(folder);
  if (!slash) return false;
  // The backslash itself is kept: "C:\Tools\a.exe" becomes "C:\Tools\".
  slash[1] = 0;
  std::strcpy(ExeFolder, folder);
  return true;
}

void SetOutputFolder(const char* folder) {
  std::strncpy(OutputFolder, folder, kPathSize - 1);
  OutputFolder[kPathSize - 1] = 0;
}

bool GetShellFolderPath(int csidl, char* buffer) {
  // The shell writes up to MAX_PATH bytes, more than a path of ours may have.
  char path[MAX_PATH] = {};
  // The buffer is emptied first, so that AppendPath acts as a copy.
  buffer[0] = 0;
  if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) || !path[0]) return false;
  path[MAX_PATH - 1] = 0;
  return AppendPath(buffer, path);
}

void GetExecutablePath(char* buffer) {
  const DWORD length = GetModuleFileNameA(nullptr, buffer, kPathSize);
  // When the name is cut, the returned length can reach kPathSize, so the terminator is clamped to
  // the last byte.
  buffer[length < kPathSize ? length : kPathSize - 1] = 0;
}

bool AppendPath(char* path, const char* text) {
  std::size_t used = strnlen(path, kPathSize);
  std::size_t length = std::strlen(text);
  // The >= keeps one byte for the terminator: 250 used plus 6 more would make 256, which is
  // refused.
  if (used + length >= kPathSize) return false;
  std::memcpy(path + used, text, length + 1);
  return true;
}

int IsUsableFolder(char* path) {
  std::size_t length = strnlen(path, kPathSize);
  if (length == 0 || length >= kPathSize || length < 3 || path[1] != ':' || path[2] != '\\') return 0;
  char root[4] = {path[0], path[1], path[2], 0};
  if (GetDriveTypeA(root) == DRIVE_UNKNOWN) return 0;
  if (length == 3) return 1;  // a drive root needs no status query

  char* last = LastBackslash(path);
  if (!last) return 0;
  // A final backslash is taken off for the status query. On success exactly one is put back, so
  // "C:\Pics" and "C:\Pics\" both become "C:\Pics\". On failure the path is restored as it was.
  bool removed = last[1] == 0;
  // A folder of 255 characters has no room left for its backslash.
  if (!removed && length + 1 >= kPathSize) return 0;
  if (removed) *last = 0;
  struct _stat64i32 status;
  if (_stat64i32(path, &status) == 0 && (status.st_mode & _S_IFDIR)) {
    std::size_t end = std::strlen(path);
    path[end] = '\\';
    path[end + 1] = 0;
    return 1;
  }
  if (removed) *last = '\\';
  return 0;
}
