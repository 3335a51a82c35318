/*
 * Moves text between the program's byte strings and the wide-character Windows functions.
 * CodePageOf picks code page 932, or the system's ANSI page for paths. Every setter turns bytes
 * into UTF-16 with WideFrom. Every reader goes the other way: WindowText, then BytesFrom, then
 * CutTo, which trims the bytes to a limit at a character boundary. LimitControlText and
 * HoldControlText pair up, one bounding characters and the other bytes.
 */
#include "ui/display_text.h"

#include <cstring>

#include "app/app.h"
#include "app/shift_jis.h"

namespace {

constexpr UINT kShiftJis = 932;

// Only kPath uses the system's ANSI code page; every other kind is read as code page 932.
UINT CodePageOf(TextKind kind) { return kind == TextKind::kPath ? CP_ACP : kShiftJis; }

std::wstring WideFrom(UINT codePage, const char* text) {
  if (!text || !text[0]) return {};
  // With a null buffer and length -1 the call returns the size including the terminator; 0
  // (failure) and 1 (bare terminator) both give an empty string.
  const int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  if (length <= 1) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text, -1, wide.data(), length);
  // The terminator written by the conversion is dropped, so size() counts characters only.
  wide.resize(static_cast<std::size_t>(length) - 1);
  return wide;
}

std::string BytesFrom(UINT codePage, const wchar_t* text) {
  if (!text || !text[0]) return {};
  // Sized as in WideFrom, but in bytes: a double-byte character counts two.
  const int length = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(length) - 1);
  return bytes;
}

std::wstring WindowText(HWND window) {
  // A null window, as GetDlgItem gives for an absent id, reads as empty.
  const int length = window ? GetWindowTextLengthW(window) : 0;
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // Shrunk to the count GetWindowTextW copied, which may be less than the length reported.
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// The bytes cut to limit at a whole character of their kind.
void CutTo(std::string* bytes, std::size_t limit, TextKind kind) {
  // Text within the limit is left untouched.
  if (bytes->size() <= limit) return;
  std::string cut = *bytes;
  CutAtCharacter(cut.data(), limit, kind == TextKind::kPath ? IsSystemLeadByte : IsShiftJisLeadByte);
  // Assigning through c_str keeps only the bytes before the copy's first zero byte.
  bytes->assign(cut.c_str());
}

}  // namespace

std::wstring WideFromShiftJis(const char* text) { return WideFrom(kShiftJis, text); }

std::string ShiftJisFromWide(const wchar_t* text) { return BytesFrom(kShiftJis, text); }

bool IsSystemLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }

int ShowMessageBox(HWND owner, const char* text, UINT style) {
  return MessageBoxW(owner, WideFromShiftJis(text).c_str(), WideFromShiftJis(PROGRAM_NAME).c_str(), style);
}

BOOL AppendMenuText(HMENU menu, UINT_PTR id, const char* text) {
  return AppendMenuW(menu, MF_STRING, id, WideFromShiftJis(text).c_str());
}

void AddListText(HWND dialog, int id, const char* text) {
  SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromShiftJis(text).c_str()));
}

void SetWindowTitle(HWND window, const char* text) { SetWindowTextW(window, WideFromShiftJis(text).c_str()); }

void SetControlText(HWND dialog, int id, const char* text, TextKind kind) {
  SetDlgItemTextW(dialog, id, WideFrom(CodePageOf(kind), text).c_str());
}

int ReadControlText(HWND dialog, int id, char* buffer, std::size_t size, TextKind kind) {
  // A zero-size buffer is left unwritten, not even terminated.
  if (size == 0) return 0;
  // Converted whole, then cut: a character that does not fit goes as a whole.
  std::string text = BytesFrom(CodePageOf(kind), WindowText(GetDlgItem(dialog, id)).c_str());
  // One byte stays for the terminator: with size 16 at most 15 bytes are kept, and a two-byte
  // character in bytes 15 and 16 is dropped whole.
  CutTo(&text, size - 1, kind);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

void LimitControlText(HWND dialog, int id, std::size_t bytes) {
  // Characters: never fewer bytes than characters, so this is the first bound.
  SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, bytes, 0);
}

void HoldControlText(HWND dialog, int id, std::size_t bytes, TextKind kind) {
  HWND control = GetDlgItem(dialog, id);
  // The bound is checked on converted bytes, not characters: ten two-byte characters are 20 bytes.
  std::string text = BytesFrom(CodePageOf(kind), WindowText(control).c_str());
  if (text.size() <= bytes) return;
  CutTo(&text, bytes, kind);
  // The box's own change notice follows, with a text that fits.
  SetWindowTextW(control, WideFrom(CodePageOf(kind), text.c_str()).c_str());
  // The caret goes to the end of the shortened text, with nothing selected.
  const LPARAM end = GetWindowTextLengthW(control);
  SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(end), end);
}

HWND CreateProgramDialog(int id, HWND owner, DLGPROC procedure, LPARAM parameter) {
  return CreateDialogParamW(ProgramInstance(), MAKEINTRESOURCEW(id), owner, procedure, parameter);
}

INT_PTR RunProgramDialog(int id, HWND owner, DLGPROC procedure, LPARAM parameter) {
  return DialogBoxParamW(ProgramInstance(), MAKEINTRESOURCEW(id), owner, procedure, parameter);
}
