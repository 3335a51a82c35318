#include "companion/qv_region.h"

std::uint32_t PackQvPair(int low, int high) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(low)) |
         (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16);
}

void UnpackQvPair(std::uint64_t word, int* low, int* high) {
  // A WPARAM is 64 bits wide in the x86_64 build; only its low 32 bits carry the pair.
  *low = static_cast<std::int16_t>(static_cast<std::uint16_t>(word & 0xFFFF));
  *high = static_cast<std::int16_t>(static_cast<std::uint16_t>((word >> 16) & 0xFFFF));
}

bool QvScreenFits(int left, int top, int width, int height, long long maxPixels) {
  constexpr long long kMin = -32768, kMax = 32767;
  // In 64 bits: a right edge past int's range must not wrap into an acceptable one.
  return width > 0 && height > 0 && left >= kMin && top >= kMin && static_cast<long long>(left) + width <= kMax &&
         static_cast<long long>(top) + height <= kMax && static_cast<long long>(width) * height <= maxPixels;
}
