// Texts the program reads back from its windows and controls.
#pragma once

#include <cstddef>

#include "platform/platform.h"

// The text of control id into buffer (size bytes): always terminated, and cut at a
// character boundary when the control holds more than fits. Returns its length.
int ReadControlText(HWND dialog, int id, char* buffer, std::size_t size);
