// Packed DIBs in the forms other programs put on the clipboard (CF_DIB), made from a
// picture for tests: the engine's conversion test and the e2e driver's stand-in of a
// player that copies its picture. Header only, so the driver can use it too.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

struct DibForm {
  int headerSize = 40;  // 40, or 52, 56, 108, 124 (the masks inside it)
  int bitCount = 24;
  bool bitfields = false;  // BI_BITFIELDS: the masks after a 40-byte header, else in it
  bool topDown = false;
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue
  std::vector<std::uint32_t> table;    // 0x00RRGGBB entries; their count is biClrUsed
};

// The stored value of the pixel at picture position (x, y), y = 0 the top row: an
// index, a 16- or 32-bit word, or 0x00RRGGBB at 24 bits.
using DibPixel = std::function<std::uint32_t(int x, int y)>;

inline std::vector<std::uint8_t> MakePackedDib(const DibForm& form, int width, int height, const DibPixel& pixel) {
  auto put32 = [](std::vector<std::uint8_t>* bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  const bool masksAfter = form.bitfields && form.headerSize == 40;
  const std::size_t tableStart = form.headerSize + (masksAfter ? 12 : 0);
  const std::size_t pixelStart = tableStart + 4 * form.table.size();
  const std::size_t stride = (static_cast<std::size_t>(width) * form.bitCount + 31) / 32 * 4;
  std::vector<std::uint8_t> bytes(pixelStart + stride * height, 0);
  put32(&bytes, 0, static_cast<std::uint32_t>(form.headerSize));
  put32(&bytes, 4, static_cast<std::uint32_t>(width));
  put32(&bytes, 8, static_cast<std::uint32_t>(form.topDown ? -height : height));
  bytes[12] = 1;  // planes
  bytes[14] = static_cast<std::uint8_t>(form.bitCount);
  put32(&bytes, 16, form.bitfields ? 3 : 0);
  put32(&bytes, 20, static_cast<std::uint32_t>(stride * height));
  put32(&bytes, 32, static_cast<std::uint32_t>(form.table.size()));
  if (form.bitfields) {
    for (int i = 0; i < 3; ++i) put32(&bytes, 40 + 4 * i, form.masks[i]);
  }
  for (std::size_t i = 0; i < form.table.size(); ++i) {
    const std::uint32_t rgb = form.table[i];
    bytes[tableStart + 4 * i] = static_cast<std::uint8_t>(rgb);
    bytes[tableStart + 4 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    bytes[tableStart + 4 * i + 2] = static_cast<std::uint8_t>(rgb >> 16);
  }
  for (int y = 0; y < height; ++y) {
    const int storageRow = form.topDown ? y : height - 1 - y;
    std::uint8_t* row = bytes.data() + pixelStart + stride * storageRow;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = pixel(x, y);
      switch (form.bitCount) {
        case 1:
        case 4:
        case 8: {
          const int perByte = 8 / form.bitCount;
          const int shift = 8 - form.bitCount * (x % perByte + 1);
          row[x / perByte] = static_cast<std::uint8_t>(row[x / perByte] | (value << shift));
          break;
        }
        case 16:
          row[2 * x] = static_cast<std::uint8_t>(value);
          row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
          break;
        case 24:
          row[3 * x] = static_cast<std::uint8_t>(value);
          row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
          row[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
          break;
        case 32:
          for (int i = 0; i < 4; ++i) row[4 * x + i] = static_cast<std::uint8_t>(value >> (8 * i));
          break;
      }
    }
  }
  return bytes;
}
