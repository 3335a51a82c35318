// The rectangle Qv reports to the panel: two 32-bit words of two signed 16-bit
// screen coordinates each (low word x, high word y), as WPARAM and LPARAM carry them.
#pragma once

#include <cstdint>

struct QvRegion {
  int left, top, right, bottom;  // right and bottom exclusive
};

// low and high cut to 16 bits each: MAKELONG((WORD)low, (WORD)high).
std::uint32_t PackQvPair(int low, int high);
// The two signed 16-bit halves of the low 32 bits of a message parameter.
void UnpackQvPair(std::uint64_t word, int* low, int* high);
