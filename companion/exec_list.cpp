#include "companion/exec_list.h"

#include <string_view>
#include <utility>

#include "app/program_name.h"
#include "app/settings_values.h"

namespace {

constexpr int kFrimbolaId = 35;

// atoi of a line's first field. The field is copied so the number ends at the TAB
// (or at a zero byte, as in the NUL-terminated text the launcher reads).
int ParseId(std::string_view field) { return SaturatingAtoi(std::string(field).c_str()); }

}  // namespace

std::string ExecListLine(const char* exePath) {
  std::string line = "35\t" PROGRAM_NAME "\t" PROGRAM_NAME "(アニメGIF作成)\t\"";
  if (exePath) line += exePath;
  line += "\"\r\n";
  return line;
}

bool UpdateExecList(const char* text, std::size_t size, const std::string& line, std::string* content) {
  const std::string_view list(size > 0 ? text : "", size);
  std::size_t position = 0;
  while (position < list.size()) {
    std::size_t lineEnd = list.find("\r\n", position);
    if (lineEnd == std::string_view::npos) lineEnd = list.size();
    // The TAB is looked for through the whole rest, not only this line: a line
    // without one is acceptable only when no line after it has one either.
    const std::size_t tab = list.find('\t', position);
    if (tab == std::string_view::npos) break;
    if (tab >= lineEnd) return false;
    if (ParseId(list.substr(position, tab - position)) == kFrimbolaId) {
      const std::size_t after = lineEnd < list.size() ? lineEnd + 2 : list.size();
      std::string replaced(list.substr(0, position));
      replaced += line;
      replaced += list.substr(after);
      *content = std::move(replaced);
      return true;
    }
    position = lineEnd + 2;
  }
  std::string appended(list);
  appended += line;
  *content = std::move(appended);
  return true;
}

namespace {

// A field the menu can show or start: present, within its limit, no control bytes
// (a zero byte would cut it short; a TAB or line break cannot be in it anyway).
bool UsableField(std::string_view field, std::size_t limit) {
  if (field.empty() || field.size() > limit) return false;
  for (unsigned char byte : field) {
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool ParseEntry(std::string_view line, ExecListEntry* entry) {
  std::string_view fields[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t tab = line.find('\t');
    if (i < 3 && tab == std::string_view::npos) return false;
    // Field 4 ends at a further TAB, when the line has more fields.
    fields[i] = line.substr(0, tab);
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
  }
  std::string_view id = fields[0];
  while (!id.empty() && id.front() == ' ') id.remove_prefix(1);
  if (id.empty() || id.size() > 9) return false;
  for (char c : id) {
    if (c < '0' || c > '9') return false;
  }
  if (!UsableField(fields[2], kExecListMaxText) || !UsableField(fields[3], kExecListMaxCommand)) return false;
  entry->id = ParseId(id);
  entry->text.assign(fields[2]);
  entry->command.assign(fields[3]);
  return true;
}

}  // namespace

std::vector<ExecListEntry> ParseExecList(const char* text, std::size_t size) {
  const std::string_view list(size > 0 ? text : "", size);
  std::vector<ExecListEntry> entries;
  std::size_t position = 0;
  while (position < list.size() && entries.size() < kExecListMaxEntries) {
    std::size_t lineEnd = list.find('\n', position);
    if (lineEnd == std::string_view::npos) lineEnd = list.size();
    std::string_view line = list.substr(position, lineEnd - position);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ExecListEntry entry;
    if (ParseEntry(line, &entry)) entries.push_back(std::move(entry));
    position = lineEnd + 1;
  }
  return entries;
}
