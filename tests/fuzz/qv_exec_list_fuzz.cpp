// libFuzzer target: any bytes as the launcher list Qv's menu reads, in a heap block of
// exactly their size. Whatever the bytes, the entries stay within the menu's limits,
// hold no control byte, and every text and command is a piece of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "companion/exec_list.h"

namespace {

bool Clean(const std::string& field, std::size_t limit) {
  if (field.empty() || field.size() > limit) return false;
  for (unsigned char byte : field) {
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto list = std::make_unique<char[]>(size);
  std::memcpy(list.get(), data, size);
  const auto entries = ParseExecList(list.get(), size);
  if (entries.size() > kExecListMaxEntries) std::abort();
  const std::string_view input(list.get(), size);
  for (const auto& entry : entries) {
    if (entry.id < 0 || !Clean(entry.text, kExecListMaxText) || !Clean(entry.command, kExecListMaxCommand)) std::abort();
    if (input.find(entry.text) == std::string_view::npos || input.find(entry.command) == std::string_view::npos) std::abort();
  }
  return 0;
}
