/*
 * Reads a whole file into one zero-filled block of its length plus kWholeFileSpareBytes, found by
 * seeking to the end; every failure returns null with *length left at 0, and OwnedGlobal frees the
 * block on each early return.
 */
#include "platform/whole_file.h"

#include <cstdint>
#include <cstdio>

#include "platform/scoped.h"

HGLOBAL ReadWholeFile(const char* path, std::size_t* length) {
  *length = 0;
  ScopedFile file(std::fopen(path, "rb"));
  if (!file) return nullptr;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return nullptr;
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return nullptr;
  const std::uint64_t blockBytes = static_cast<std::uint64_t>(size) + kWholeFileSpareBytes;
  if (blockBytes > SIZE_MAX) return nullptr;

  OwnedGlobal block(GlobalAlloc(GHND, static_cast<SIZE_T>(blockBytes)));
  if (!block) return nullptr;
  {
    ScopedGlobalLock data(block.get());
    if (!data) return nullptr;
    const std::size_t wanted = static_cast<std::size_t>(size);
    // An empty file skips the read and still returns a block of spare zeros.
    if (wanted > 0 && std::fread(data.data(), 1, wanted, file.get()) != wanted) return nullptr;
  }
  *length = static_cast<std::size_t>(size);
  return block.release();
}
