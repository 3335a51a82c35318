/*
 * Turns a packed device-independent bitmap held in memory (a header, optional masks and colour
 * table, then pixel rows) into a new 24-bit frame image. ReadForm checks the header against the
 * block's size and records where the table and pixels lie and how long each row is.
 * FrameFromPackedDib then converts each row through ConvertRow, which uses Channel to scale
 * bit-field pixels to 0..255. A header that does not fit the block, or that names a depth or
 * compression not handled here, yields null rather than a partial frame.
 */
#include "capture/clipboard_dib.h"

#include <cstdint>

#include "capture/frame_image.h"
#include "platform/scoped.h"

namespace {

// Little-endian reads, byte by byte, so the block needs no alignment.
std::uint32_t ReadU32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::int32_t ReadI32(const BYTE* p) { return static_cast<std::int32_t>(ReadU32(p)); }
std::uint16_t ReadU16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// One colour channel of a bit-field pixel: its bits, shifted down and scaled to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t largest = 0;  // the channel's value with every bit of the mask set

  // The shift counts the mask's zero bits below its lowest set bit. For example, mask 0x03E0 gives
  // shift 5 and largest 31. An empty mask leaves largest at 0, so Level returns 0 for that
  // channel.
  explicit Channel(std::uint32_t bits) : mask(bits) {
    if (!mask) return;
    while (!((mask >> shift) & 1)) ++shift;
    largest = mask >> shift;
  }
  BYTE Level(std::uint32_t pixel) const {
    if (!largest) return 0;
    const std::uint64_t value = (pixel & mask) >> shift;
    // Rounded scaling: with largest 31, a value of 16 gives (4080 + 15) / 31 = 132. The 64-bit
    // product keeps a full 32-bit mask from overflowing.
    return static_cast<BYTE>((value * 255 + largest / 2) / largest);
  }
};

// What the header says, once it has been found to fit the block.
struct DibLayout {
  int width = 0;
  int height = 0;  // rows, positive
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t masks[3] = {};  // red, green, blue
  const BYTE* table = nullptr;  // RGBQUAD entries
  std::uint64_t tableEntries = 0;
  const BYTE* pixels = nullptr;
  std::uint64_t stride = 0;
};

bool KnownHeaderSize(std::uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool ReadForm(const BYTE* bytes, std::size_t size, DibLayout* form) {
  if (!bytes || size < 40) return false;
  const std::uint32_t headerSize = ReadU32(bytes);
  if (!KnownHeaderSize(headerSize) || headerSize > size) return false;
  const std::int32_t width = ReadI32(bytes + 4), height = ReadI32(bytes + 8);
  const int planes = ReadU16(bytes + 12), bitCount = ReadU16(bytes + 14);
  const std::uint32_t compression = ReadU32(bytes + 16), coloursUsed = ReadU32(bytes + 32);
  // A negative height marks a top-down bitmap. Each side is bounded by kLargestFrameSide, and a
  // zero width or height is refused.
  if (width < 1 || width > kLargestFrameSide || height == 0 || height < -kLargestFrameSide ||
      height > kLargestFrameSide || planes != 1) {
    return false;
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
    return false;
  }
  const bool fields = compression == kBiBitfields;
  // Only uncompressed data is accepted, or bit fields at 16 or 32 bits.
  if (compression != kBiRgb && !(fields && (bitCount == 16 || bitCount == 32))) return false;

  std::uint64_t tableStart = headerSize;
  if (fields) {
    // After a 40-byte header the three masks follow it; the longer headers hold them.
    if (headerSize == 40) tableStart += 12;
    if (tableStart > size) return false;
    for (int i = 0; i < 3; ++i) form->masks[i] = ReadU32(bytes + 40 + 4 * i);
  } else if (bitCount == 16) {
    // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels use their low three bytes.
    form->masks[0] = 0x7C00, form->masks[1] = 0x03E0, form->masks[2] = 0x001F;
  } else if (bitCount == 32) {
    form->masks[0] = 0xFF0000, form->masks[1] = 0x00FF00, form->masks[2] = 0x0000FF;
  }
  // An indexed bitmap without a count has the depth's full table; any other may carry
  // a table of the count it names, which its pixels follow.
  form->tableEntries = coloursUsed ? coloursUsed : (bitCount <= 8 ? 1u << bitCount : 0);
  const std::uint64_t pixelOffset = tableStart + 4 * form->tableEntries;
  form->width = width;
  form->height = height < 0 ? -height : height;
  form->topDown = height < 0;
  form->bitCount = bitCount;
  // Rows are padded to whole 4-byte words. For example, width 3 at 24 bits gives (72 + 31) / 32 *
  // 4 = 12 bytes.
  form->stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
  // pixelOffset is checked first so that size - pixelOffset cannot wrap. The product is taken in
  // 64 bits, so a large stride times height cannot overflow.
  if (pixelOffset > size || form->stride * static_cast<std::uint64_t>(form->height) > size - pixelOffset) return false;
  form->table = bytes + tableStart;
  form->pixels = bytes + pixelOffset;
  return true;
}

void ConvertRow(const DibLayout& form, const BYTE* source, BYTE* target) {
  const Channel red(form.masks[0]), green(form.masks[1]), blue(form.masks[2]);
  for (int x = 0; x < form.width; ++x) {
    BYTE* out = target + 3 * x;
    switch (form.bitCount) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / form.bitCount;
        const BYTE byte = source[x / perByte];
        // Indexed pixels are packed from the most significant bits. For example, at 4 bits with x
        // = 3, the code reads byte 1 with shift 0, which is its low nibble.
        const int shift = 8 - form.bitCount * (x % perByte + 1);
        const unsigned index = (byte >> shift) & ((1u << form.bitCount) - 1);
        // An index past the table's entries becomes black.
        if (index < form.tableEntries) {
          const BYTE* entry = form.table + 4 * index;
          // Table entries are stored blue, green, red, the frame's own order, so they are copied
          // as they are.
          out[0] = entry[0], out[1] = entry[1], out[2] = entry[2];
        } else {
          out[0] = out[1] = out[2] = 0;
        }
        break;
      }
      case 16: {
        const std::uint32_t pixel = ReadU16(source + 2 * x);
        out[0] = blue.Level(pixel), out[1] = green.Level(pixel), out[2] = red.Level(pixel);
        break;
      }
      case 24:
        out[0] = source[3 * x], out[1] = source[3 * x + 1], out[2] = source[3 * x + 2];
        break;
      case 32: {
        const std::uint32_t pixel = ReadU32(source + 4 * x);
        out[0] = blue.Level(pixel), out[1] = green.Level(pixel), out[2] = red.Level(pixel);
        break;
      }
    }
  }
}

}  // namespace

HGLOBAL FrameFromPackedDib(const BYTE* bytes, std::size_t size) {
  DibLayout form;
  if (!ReadForm(bytes, size, &form)) return nullptr;
  OwnedGlobal frame(NewFrameImage(form.width, form.height, 24, 0));
  if (!frame) return nullptr;
  {
    FrameLock lock(frame.get());
    // Only a 24-bit frame is written to; otherwise null is returned.
    if (!lock.Is24Bit()) return nullptr;
    for (int row = 0; row < form.height; ++row) {
      // The frame's storage row 0 is the bottom row; a top-down bitmap stores it last.
      const int sourceRow = form.topDown ? form.height - 1 - row : row;
      ConvertRow(form, form.pixels + form.stride * static_cast<std::uint64_t>(sourceRow), lock.Row(row));
    }
  }
  return frame.release();
}
