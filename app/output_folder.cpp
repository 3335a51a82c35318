// Dressing a new output folder so Explorer shows it with the program's icon and
// it holds a shortcut to the sibling program. Every failure here is silent: the
// folder simply has no icon or no shortcut.
#include "app/output_folder.h"

#include <mbstring.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/paths.h"
#include "platform/scoped_win.h"

char* ToUtf7(const char* text) {
  if (!text || !*text) return nullptr;
  int wideLength = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (wideLength <= 0) return nullptr;
  auto* wide = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * static_cast<std::size_t>(wideLength)));
  if (!wide) return nullptr;
  char* utf7 = nullptr;
  if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, wideLength) > 0) {
    int length = WideCharToMultiByte(CP_UTF7, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length > 0 && (utf7 = static_cast<char*>(std::malloc(static_cast<std::size_t>(length))))) {
      if (WideCharToMultiByte(CP_UTF7, 0, wide, -1, utf7, length, nullptr, nullptr) <= 0) {
        std::free(utf7);
        utf7 = nullptr;
      }
    }
  }
  std::free(wide);
  return utf7;
}

// Dressing works on the folder's buffer in place, so it must be a kPathSize buffer that ends in a
// backslash. sizeof "Desktop.ini" is 12 and counts the terminator, so a folder of up to 244 bytes
// takes the file name; a longer one returns with nothing written.
void SetFolderIcon(const char* iconFile, char* folder) {
  std::size_t length = std::strlen(folder);
  if (length + sizeof "Desktop.ini" > kPathSize) return;
  std::strcpy(folder + length, "Desktop.ini");
  WritePrivateProfileStringA(".ShellClassInfo", "IconFile", iconFile, folder);
  WritePrivateProfileStringA(".ShellClassInfo", "IconIndex", "0", folder);
  WritePrivateProfileStringA(".ShellClassInfo.A", "IconFile", iconFile, folder);
  // The .W section gets the icon path as UTF-7; when the conversion fails that key is skipped and
  // the other two sections still name the icon.
  if (char* utf7 = ToUtf7(iconFile)) {
    WritePrivateProfileStringA(".ShellClassInfo.W", "IconFile", utf7, folder);
    std::free(utf7);
  }
  // At this point the buffer names the Desktop.ini file, so it is that file that is hidden, not
  // the folder.
  SetFileAttributesA(folder, FILE_ATTRIBUTE_HIDDEN);
  // Explorer reads Desktop.ini only in a folder marked as a system folder.
  folder[length - 1] = 0;
  PathMakeSystemFolderA(folder);
  // The backslash goes back and "Desktop.ini" is cut off, so the caller's buffer holds the folder
  // exactly as it came in.
  folder[length - 1] = '\\';
  folder[length] = 0;
}

// ScopedCom keeps COM initialised for this call. Any other result than S_OK is returned with no
// shortcut made, S_FALSE for a thread that already had COM included.
HRESULT CreateShortcut(const char* linkPath, const char* targetPath) {
  ScopedCom com;
  if (com.result() != S_OK) return com.result();
  ComRef<IShellLinkA> link;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    reinterpret_cast<void**>(link.out()));
  if (FAILED(result)) return result;
  link->SetPath(targetPath);
  link->SetDescription(PROGRAM_NAME);
  link->SetArguments(linkPath);
  link->SetIconLocation(targetPath, 1);
  ComRef<IPersistFile> file;
  result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.out()));
  if (SUCCEEDED(result)) {
    // Before IPersistFile::Save can take the ANSI path it is widened. The forced terminator keeps
    // the buffer a string even when the path is cut to MAX_PATH characters.
    wchar_t widePath[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, linkPath, -1, widePath, MAX_PATH);
    widePath[MAX_PATH - 1] = 0;
    result = file->Save(widePath, TRUE);
  }
  return result;
}
