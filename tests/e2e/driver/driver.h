// The end-to-end test driver: a console program run under Wine beside frimbola.exe.
// Each subcommand does one thing to the program's windows or files, prints what it
// found on stdout (UTF-8, one fact a line) and ends with 0, or prints a message on
// stderr and ends with 1. A group of subcommands lives in one file and hands its
// table to main.cpp.
#pragma once

#include <span>
#include <string>

#include "platform/platform.h"

struct DriverCommand {
  const char* name;
  const char* usage;  // the arguments, as shown by "driver help"
  int (*run)(int argc, char** argv);  // argv[0] is the subcommand's first argument
};

std::span<const DriverCommand> WindowCommands();
std::span<const DriverCommand> MenuCommands();
std::span<const DriverCommand> DialogCommands();
std::span<const DriverCommand> ShellCommands();
std::span<const DriverCommand> InputCommands();
std::span<const DriverCommand> FakeMainCommands();
std::span<const DriverCommand> ProcessCommands();
std::span<const DriverCommand> PlayerCommands();
std::span<const DriverCommand> GifCommands();
std::span<const DriverCommand> ClipboardCommands();
std::span<const DriverCommand> CompanionCommands();

// Prints "driver: " and the message on stderr; returns 1 for "return Fail(...)".
int Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The shell speaks UTF-8. The driver's own arguments and files are in the ANSI code
// page; window texts are read wide, as a person sees them, whatever the code page.
std::string Utf8FromAnsi(const char* text, int length = -1);
std::string Utf8FromWide(const wchar_t* text);
// Prints the text and a newline on stdout, flushed at once.
void PrintLine(const std::string& text);
void PrintFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Numbers as decimal, 0x hexadecimal, or a message or constant name (WM_CLOSE,
// WM_OPENPANEL, WM_RBUTTONDOWN, ...). False for anything else.
bool ParseNumber(const char* text, long long* value);
// Milliseconds from an optional argument: argv[index] when present, else the default.
DWORD ParseMs(int argc, char** argv, int index, DWORD fallback);

// A window named by "0x" and its handle, or by its class name (any title).
HWND FindTarget(const char* name);
// Polls (every 50 ms) until the function gives a window or the time is up.
HWND WaitFor(DWORD ms, HWND (*find)(const void* context), const void* context);
// A stand-in for another program's window: registers the class with the procedure,
// makes a hidden window of the class and title, prints "ready<TAB>HANDLE", serves the
// thread's messages until the window is destroyed (after ms at the latest), then
// prints "closed". Returns the subcommand's status.
int RunStandIn(const char* className, const char* title, DWORD style, WNDPROC procedure, DWORD ms);
// What a stand-in's procedure does with every message it has no use for: WM_CLOSE
// destroys the window, its destruction ends the loop, the rest goes to DefWindowProcA.
LRESULT StandInDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The visible top-level window of the class (and title, ANSI like the driver's
// arguments, when not null), or null.
HWND FindVisibleTopLevel(const char* className, const char* title);

// The probe DLL beside the driver (probe/): loaded so its hooks can go into the program.
HMODULE LoadProbe();

std::string ClassNameOf(HWND window);
std::string TextOf(HWND window);  // UTF-8
