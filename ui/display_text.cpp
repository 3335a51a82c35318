#include "ui/display_text.h"

#include <cstring>

#include "app/app.h"
#include "app/shift_jis.h"

namespace {

constexpr UINT kShiftJis = 932;

}  // namespace

std::wstring WideFromShiftJis(const char* text) {
  if (!text || !text[0]) return {};
  const int length = MultiByteToWideChar(kShiftJis, 0, text, -1, nullptr, 0);
  if (length <= 1) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kShiftJis, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length) - 1);
  return wide;
}

std::string ShiftJisFromWide(const wchar_t* text) {
  if (!text || !text[0]) return {};
  const int length = WideCharToMultiByte(kShiftJis, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kShiftJis, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(length) - 1);
  return bytes;
}

int ShowMessageBox(HWND owner, const char* text, UINT style) {
  return MessageBoxW(owner, WideFromShiftJis(text).c_str(), WideFromShiftJis(PROGRAM_NAME).c_str(), style);
}

BOOL AppendMenuText(HMENU menu, UINT_PTR id, const char* text) {
  return AppendMenuW(menu, MF_STRING, id, WideFromShiftJis(text).c_str());
}

void SetWindowTitle(HWND window, const char* text) { SetWindowTextW(window, WideFromShiftJis(text).c_str()); }

void SetControlText(HWND dialog, int id, const char* text) {
  SetDlgItemTextW(dialog, id, WideFromShiftJis(text).c_str());
}

int ReadControlText(HWND dialog, int id, char* buffer, std::size_t size) {
  if (size == 0) return 0;
  buffer[0] = 0;
  HWND control = GetDlgItem(dialog, id);
  const int length = control ? GetWindowTextLengthW(control) : 0;
  if (length > 0) {
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, wide.data(), length + 1);
    // Converted whole, then cut: a character that does not fit goes as a whole.
    const std::string text = ShiftJisFromWide(wide.c_str());
    const std::size_t kept = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), kept);
    buffer[kept] = 0;
    CutAtCharacter(buffer, size - 1);
  }
  return static_cast<int>(std::strlen(buffer));
}

HWND CreateProgramDialog(int id, HWND owner, DLGPROC procedure, LPARAM parameter) {
  return CreateDialogParamW(ProgramInstance(), MAKEINTRESOURCEW(id), owner, procedure, parameter);
}

INT_PTR RunProgramDialog(int id, HWND owner, DLGPROC procedure, LPARAM parameter) {
  return DialogBoxParamW(ProgramInstance(), MAKEINTRESOURCEW(id), owner, procedure, parameter);
}
