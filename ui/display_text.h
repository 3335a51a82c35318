// The program's texts on the screen. They are Shift-JIS bytes (code page 932)
// wherever the program keeps them: in its code, its settings file and the files and
// messages it shares. Shown to a person they go through the wide-character functions,
// converted from code page 932, so they read right whatever the system's code page;
// read back from a control they come as the Shift-JIS bytes a Japanese Windows' ANSI
// functions would give.
//
// Paths are the one other kind: the program hands them to the ANSI file functions, so
// a control that shows a path converts it in the system's code page (the same thing
// on a Japanese Windows), and a folder keeps its bytes on any other.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

enum class TextKind { kProgramText, kPath };

std::wstring WideFromShiftJis(const char* text);
std::string ShiftJisFromWide(const wchar_t* text);

// MessageBoxW with the program's name as caption.
int ShowMessageBox(HWND owner, const char* text, UINT style);
// A string item of a menu.
BOOL AppendMenuText(HMENU menu, UINT_PTR id, const char* text);
// An item of a drop-down list.
void AddListText(HWND dialog, int id, const char* text);
void SetWindowTitle(HWND window, const char* text);
void SetControlText(HWND dialog, int id, const char* text, TextKind kind = TextKind::kProgramText);

// The text of control id into buffer (size bytes): always terminated, and cut at a
// character boundary when the control holds more than fits. Returns its length.
int ReadControlText(HWND dialog, int id, char* buffer, std::size_t size, TextKind kind = TextKind::kProgramText);

// An edit box that keeps at most bytes bytes of its kind of text: what a person types
// beyond them never goes in. LimitControlText at the start, HoldControlText at each
// EN_CHANGE (a character counts one or two bytes, which the box cannot count itself).
void LimitControlText(HWND dialog, int id, std::size_t bytes);
void HoldControlText(HWND dialog, int id, std::size_t bytes, TextKind kind = TextKind::kProgramText);

// Dialogs from the resources, made with the wide-character functions: the templates'
// texts are UTF-16, which the ANSI functions would squeeze through the system's code page.
HWND CreateProgramDialog(int id, HWND owner, DLGPROC procedure, LPARAM parameter);
INT_PTR RunProgramDialog(int id, HWND owner, DLGPROC procedure, LPARAM parameter);

// A lead byte of the system's ANSI code page (paths).
bool IsSystemLeadByte(unsigned char byte);
