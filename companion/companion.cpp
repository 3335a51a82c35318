// The files in the data folder that the companion programs share with us.
#include "companion/companion.h"

#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/paths.h"
#include "companion/exec_list.h"
#include "companion/qv_messages.h"
#include "platform/scoped.h"
#include "platform/whole_file.h"

namespace {

// The region-selection companion's window, found when the control panel opens.
HWND QvWindow = nullptr;

const char kPindleClass[] = "Pindle API-kurasu";
const char kPindleTitle[] = "Pindle TSR";

// Delivered within 5 s, or at once waiting as long as the companion keeps working.
int SendToQv(WPARAM wParam, LPARAM lParam) {
  if (!QvWindow) return 0;
  DWORD_PTR answer = 0;
  return SendMessageTimeoutA(QvWindow, WM_REGIONSELECTED, wParam, lParam, SMTO_NOTIMEOUTIFNOTHUNG, 5000, &answer)
             ? 1
             : 0;
}

// A file of the data folder "...\Qv\" that start-up found or made; false when the
// folder is gone or the path does not fit.
bool CompanionFile(const char* name, char* buffer) {
  buffer[0] = 0;
  if (!AppendPath(buffer, GetAppDataFolder()) || !buffer[0] || _access(buffer, 0) != 0) return false;
  return AppendPath(buffer, name);
}

}  // namespace

int GetPindleGifPath(char* buffer) { return CompanionFile("$pindle.gif", buffer) ? 1 : 0; }

int RegisterInExecList() {
  char path[kPathSize];
  if (!CompanionFile("$exec-list.txt", path)) return 0;
  char exePath[kPathSize];
  GetExecutablePath(exePath);

  // An empty list is as good as none. One that is there but cannot be read whole (held
  // by a companion, unreadable) is left as it is: rewritten from what could be read,
  // the companions' entries would be lost.
  std::size_t length = 0;
  OwnedGlobal old(ReadWholeFile(path, &length));
  if (!old && _access(path, 0) == 0) return 0;
  ScopedGlobalLock text(old.get());
  if (old && !text) return 0;
  std::string content;
  if (!UpdateExecList(reinterpret_cast<const char*>(text.data()), length, ExecListLine(exePath), &content)) return 0;
  // A failure to write is not the launcher's concern at start-up; the entry was tried.
  ScopedFile file(std::fopen(path, "wb"));
  if (file) std::fwrite(content.data(), 1, content.size(), file.get());
  return 1;
}

int QvRegisterWindow(HWND panel) {
  QvWindow = FindWindowA(kQvClassName, nullptr);
  return SendToQv(reinterpret_cast<WPARAM>(panel), kQvRegister);
}

int QvUnregisterWindow(HWND panel) { return SendToQv(reinterpret_cast<WPARAM>(panel), kQvUnregister); }

int QvRequestRegion() { return SendToQv(0, kQvRequest); }

bool PindleIsEditing() {
  HWND pindle = FindWindowA(kPindleClass, kPindleTitle);
  return pindle && SendMessageA(pindle, WM_PINDLE, 1, 0) == 1;
}

void NotifyPindleFileReady() {
  if (HWND pindle = FindWindowA(kPindleClass, kPindleTitle)) SendMessageA(pindle, WM_PINDLE, 0, 1);
}
