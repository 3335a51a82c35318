// Files read whole at once: the credit template, the companions' launcher list and
// the command-line tool's frame files.
#pragma once

#include <cstddef>

#include "platform/platform.h"

// Zero bytes that follow the file's last byte in the block: a reader that runs a few
// bytes past the end reads zeros there.
constexpr std::size_t kWholeFileSpareBytes = 512;

// The whole file in one zero-filled movable block of its length + kWholeFileSpareBytes,
// and its length; null when it cannot be opened, positioned or read completely.
HGLOBAL ReadWholeFile(const char* path, std::size_t* length);
