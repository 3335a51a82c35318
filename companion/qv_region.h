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

// Whether Qv can picture a virtual screen at left, top of width x height pixels: not
// empty, every coordinate within what the report carries (-32768 .. 32767), and at
// most maxPixels pixels (the picture is held three times in 32-bit pixels).
bool QvScreenFits(int left, int top, int width, int height, long long maxPixels);
