// The companions' launcher list "$exec-list.txt": lines of TAB-separated fields
// ended by CR LF, the first field a decimal id. The program owns the line of id 35.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// "35\tFrimbola\tFrimbola(アニメGIF作成)\t\"<exePath>\"\r\n"
std::string ExecListLine(const char* exePath);

// The list's new content with line put in place of the line of id 35 (its CR LF
// included), or appended directly after the old text when there is none (text may
// be empty: absent file). The walk stops, appending, at the first point from which
// no TAB follows anywhere. Returns false, leaving *content alone, when a line
// without a TAB of its own comes before a later TAB: such a list is not ours to
// rewrite. Ids read like atoi (leading white space and zeros allowed, an id beyond
// int saturates). Reads exactly size bytes of text (no terminator needed).
bool UpdateExecList(const char* text, std::size_t size, const std::string& line, std::string* content);

// One launcher entry of the list as Qv's tray menu shows it.
struct ExecListEntry {
  int id;
  std::string text;     // field 3, the menu text (Shift-JIS bytes)
  std::string command;  // field 4, the command line to start (may be quoted)
};
// Limits of what the menu takes from a foreign file: more entries than fit a
// menu, or texts longer than a menu item or a command line, are not a launcher's.
inline constexpr std::size_t kExecListMaxEntries = 32;
inline constexpr std::size_t kExecListMaxText = 128;
inline constexpr std::size_t kExecListMaxCommand = 259;  // MAX_PATH less its terminator

// The entries of the list's size bytes (no terminator needed), in file order, at most
// kExecListMaxEntries. Lines end at LF (a CR before it is dropped); a line is taken
// when its first field is a decimal id and fields 3 and 4 are there, non-empty, within
// the limits and free of control bytes. Any other line is skipped.
std::vector<ExecListEntry> ParseExecList(const char* text, std::size_t size);
