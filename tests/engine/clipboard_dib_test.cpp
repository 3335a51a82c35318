/*
 * Checks that FrameFromPackedDib turns every packed DIB form it accepts into a 24-bit frame of the
 * same size, and that it returns null for anything else. Each good case builds a block with
 * MakePackedDib from a DibForm and a per-pixel value function. It then compares every pixel, read
 * through PixelAt, with an expected colour computed from the same coordinates by the helpers
 * below. One test checks that a plain 24-bit block's pixel bytes, padding included, are copied
 * unchanged. Another patches or truncates a good block and expects no frame.
 */
#include "capture/clipboard_dib.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/frame_image.h"
#include "tests/support/packed_dib.h"
#include "tests/support/test_frames.h"

namespace {

// Each row is padded from 15 bytes to 16 because DIB rows are aligned to 4 bytes. A reader that
// ignores the stride therefore drifts by one byte per row and fails every row after the first.
constexpr int kWidth = 5, kHeight = 3;  // rows of 15 bytes at 24 bits: padded

// Every pixel gets its own mix of channels, so swapped channels, swapped rows or mirrored columns
// all show as mismatches. For example, (1, 2) gives red 50, green 125 and blue (74 + 3) % 256 =
// 77.
Rgb Colour(int x, int y) {
  return Rgb{static_cast<std::uint8_t>(40 * x + 10), static_cast<std::uint8_t>(60 * y + 5),
             static_cast<std::uint8_t>((x * y * 37 + 3) % 256)};
}
// Packs a colour as 0xRRGGBB, the layout the plain 24- and 32-bit cases store. For example,
// Rgb{50, 125, 77} becomes 0x327D4D.
std::uint32_t Packed(Rgb c) { return static_cast<std::uint32_t>(c.red) << 16 | c.green << 8 | c.blue; }
// Maps value out of 0..largest onto 0..255, rounded to the nearest whole number by adding largest
// / 2 before the integer division. For example, 25 of 31 gives (6375 + 15) / 31 = 206.
std::uint8_t Scaled(unsigned value, unsigned largest) { return static_cast<std::uint8_t>((value * 255 + largest / 2) / largest); }
// Gives the colour a 5-6-5 pixel comes back as: each channel is cut to its top 5, 6 or 5 bits,
// then scaled back up. For example, red 170 keeps 21 and returns as (5355 + 15) / 31 = 173.
Rgb From565(Rgb c) { return Rgb{Scaled(c.red >> 3, 31), Scaled(c.green >> 2, 63), Scaled(c.blue >> 3, 31)}; }
// Same as From565, but green also keeps only 5 bits.
Rgb From555(Rgb c) { return Rgb{Scaled(c.red >> 3, 31), Scaled(c.green >> 3, 31), Scaled(c.blue >> 3, 31)}; }
// Splits a table value of the form 0xRRGGBB into its three channels; the casts to uint8_t drop the
// higher bits.
Rgb Entry(std::uint32_t rgb) {
  return Rgb{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

// Entry i is 0x102030 + i * 0x0B0907. For up to 16 entries no channel carries into the next, so
// every entry is a distinct colour. For example, entry 1 is 0x1B2937 and entry 15 is 0xB5A799.
std::vector<std::uint32_t> Table(int entries) {
  std::vector<std::uint32_t> table;
  for (int i = 0; i < entries; ++i) table.push_back(static_cast<std::uint32_t>(0x102030 + 0x0B0907 * i));
  return table;
}

// Sets header size, bit count and row order; every other DibForm field keeps its default.
DibForm Form(int headerSize, int bitCount, bool topDown = false) {
  DibForm form;
  form.headerSize = headerSize;
  form.bitCount = bitCount;
  form.topDown = topDown;
  return form;
}
// Turns on bit fields and stores the masks in red, green, blue order.
DibForm Fields(int headerSize, int bitCount, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
               bool topDown = false) {
  DibForm form = Form(headerSize, bitCount, topDown);
  form.bitfields = true;
  form.masks[0] = red, form.masks[1] = green, form.masks[2] = blue;
  return form;
}
// Always uses a 40-byte header. Passing fewer entries than 2^bitCount makes a short table; the
// last case relies on this to reach indices past the table.
DibForm Indexed(int bitCount, int entries) {
  DibForm form = Form(40, bitCount);
  form.table = Table(entries);
  return form;
}

// Every form a player or a person may copy becomes the same 24-bit bottom-up frame:
// the colours the form stores, the rows in picture order.
TEST(FrameFromPackedDibTest, EveryCommonFormBecomesTheStandardFrame) {
  // value is what MakePackedDib stores for pixel (x, y); expected is the colour the frame must
  // hold there. The indexed cases index the table with x + 5y, (x + 3y) % 16 and (x + y) & 1, so
  // every stored index occurs. The last case has only 4 entries, so indices 4 to 14 must read as
  // black.
  const struct {
    const char* name;
    DibForm form;
    DibPixel value;
    std::function<Rgb(int, int)> expected;
  } cases[] = {
      {"24 bits", Form(40, 24), [](int x, int y) { return Packed(Colour(x, y)); }, Colour},
      {"24 bits top-down", Form(40, 24, true), [](int x, int y) { return Packed(Colour(x, y)); }, Colour},
      {"24 bits with an optimisation table", [] { DibForm f = Form(40, 24); f.table = Table(2); return f; }(),
       [](int x, int y) { return Packed(Colour(x, y)); }, Colour},
      {"32 bits, alpha dropped", Form(40, 32), [](int x, int y) { return 0xAA000000u | Packed(Colour(x, y)); }, Colour},
      {"32 bits top-down", Form(40, 32, true), [](int x, int y) { return Packed(Colour(x, y)); }, Colour},
      {"32-bit fields in RGBA order", Fields(40, 32, 0x000000FF, 0x0000FF00, 0x00FF0000),
       [](int x, int y) {
         // These masks put red in the low byte, so the stored value is the colour with red and
         // blue swapped.
         const Rgb c = Colour(x, y);
         return static_cast<std::uint32_t>(c.blue) << 16 | c.green << 8 | c.red;
       },
       Colour},
      {"32-bit fields in a V5 header, top-down", Fields(124, 32, 0xFF0000, 0xFF00, 0xFF, true),
       [](int x, int y) { return Packed(Colour(x, y)); }, Colour},
      {"16 bits, 5-5-5",
       Form(40, 16),
       [](int x, int y) {
         // 5-5-5 keeps each channel's top 5 bits: red in bits 10 to 14, green in 5 to 9, blue in 0
         // to 4.
         const Rgb c = Colour(x, y);
         return static_cast<std::uint32_t>((c.red >> 3) << 10 | (c.green >> 3) << 5 | c.blue >> 3);
       },
       [](int x, int y) { return From555(Colour(x, y)); }},
      {"16-bit fields 5-6-5",
       Fields(40, 16, 0xF800, 0x07E0, 0x001F),
       [](int x, int y) {
         // 5-6-5 gives green 6 bits, so red moves up to bits 11 to 15.
         const Rgb c = Colour(x, y);
         return static_cast<std::uint32_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 | c.blue >> 3);
       },
       [](int x, int y) { return From565(Colour(x, y)); }},
      {"16-bit fields in a V4 header",
       Fields(108, 16, 0xF800, 0x07E0, 0x001F),
       [](int x, int y) {
         // These are the same values and masks as the 40-byte 5-6-5 case, so only the header size
         // differs.
         const Rgb c = Colour(x, y);
         return static_cast<std::uint32_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 | c.blue >> 3);
       },
       [](int x, int y) { return From565(Colour(x, y)); }},
      {"8 bits", Indexed(8, 15), [](int x, int y) { return static_cast<std::uint32_t>(x + 5 * y); },
       [](int x, int y) { return Entry(Table(15)[x + 5 * y]); }},
      {"4 bits", Indexed(4, 16), [](int x, int y) { return static_cast<std::uint32_t>((x + 3 * y) % 16); },
       [](int x, int y) { return Entry(Table(16)[(x + 3 * y) % 16]); }},
      {"1 bit", Indexed(1, 2), [](int x, int y) { return static_cast<std::uint32_t>((x + y) & 1); },
       [](int x, int y) { return Entry(Table(2)[(x + y) & 1]); }},
      {"8 bits, an index beyond the table is black", Indexed(8, 4),
       [](int x, int y) { return static_cast<std::uint32_t>(x + 5 * y); },
       [](int x, int y) { return x + 5 * y < 4 ? Entry(Table(4)[x + 5 * y]) : Rgb{0, 0, 0}; }},
  };
  // The ASSERTs return from the whole test, so a case that yields no frame or a wrong size stops
  // every later case too.
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> dib = MakePackedDib(c.form, kWidth, kHeight, c.value);
    UniqueFrame frame(FrameFromPackedDib(dib.data(), dib.size()));
    ASSERT_NE(frame, nullptr) << c.name;
    EXPECT_EQ(FrameBitCount(frame.get()), 24) << c.name;
    ASSERT_EQ(FrameWidth(frame.get()), kWidth) << c.name;
    ASSERT_EQ(FrameHeight(frame.get()), kHeight) << c.name;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Top-down and bottom-up cases share one expected function, so PixelAt must address pixels
        // in picture order whatever the source's row order.
        const Rgb got = PixelAt(frame.get(), x, y), want = c.expected(x, y);
        EXPECT_EQ(got, want) << c.name << " at (" << x << ", " << y << "): " << int(got.red) << "," << int(got.green)
                             << "," << int(got.blue);
      }
    }
  }
}

// A plain 24-bit bitmap keeps its bytes: frames from the clipboard are the frames a
// capture of the same picture gives.
TEST(FrameFromPackedDibTest, PlainBitmapKeepsItsPixelBytes) {
  // With a 40-byte header and no table, the pixel rows start right at byte 40 of the block.
  const std::vector<std::uint8_t> dib =
      MakePackedDib(Form(40, 24), kWidth, kHeight, [](int x, int y) { return Packed(Colour(x, y)); });
  UniqueFrame frame(FrameFromPackedDib(dib.data(), dib.size()));
  FrameLock lock(frame.get());
  ASSERT_TRUE(lock.Is24Bit());
  // 3 rows of 16 bytes make 48, so imageBytes counts the padded rows and not 3 × 15.
  ASSERT_EQ(lock.layout().imageBytes, dib.size() - 40);
  // Compares the padding bytes as well, so the frame holds exactly the bytes of the source rows.
  EXPECT_EQ(std::memcmp(lock.pixels(), dib.data() + 40, dib.size() - 40), 0);
}

// Anything else is no frame: forms the program does not read, and headers that lie
// about the block they are in.
TEST(FrameFromPackedDibTest, OtherFormsAndLyingHeadersGiveNoFrame) {
  // Every bad case is derived from this good 5 × 3 block.
  const std::vector<std::uint8_t> plain =
      MakePackedDib(Form(40, 24), kWidth, kHeight, [](int x, int y) { return Packed(Colour(x, y)); });
  // Overwrites one 4-byte header field in a copy. In the 40-byte header, offset 0 is the header
  // size, 4 the width, 8 the height, 16 the compression and 32 the number of table entries.
  auto with = [&plain](std::size_t at, std::uint32_t value) {
    std::vector<std::uint8_t> bytes = plain;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  // Keeps only the first size bytes, to model blocks shorter than their header claims.
  auto cut = [&plain](std::size_t size) { return std::vector<std::uint8_t>(plain.begin(), plain.begin() + size); };
  // Byte 12 is the plane count and byte 14 the bit count; each is changed on its own copy.
  std::vector<std::uint8_t> planes = plain;
  planes[12] = 2;
  std::vector<std::uint8_t> depth = plain;
  depth[14] = 2;
  // Compression 3 declares bit fields, which this case combines with a 24-bit depth.
  std::vector<std::uint8_t> fields24 = with(16, 3);
  // A 1 × 1 16-bit block has 40 header bytes, 12 mask bytes and one 4-byte row. Cutting it at 48
  // leaves the masks incomplete.
  const std::vector<std::uint8_t> fields16 =
      MakePackedDib(Fields(40, 16, 0xF800, 0x07E0, 0x1F), 1, 1, [](int, int) { return 0u; });
  // "the lowest height" is the smallest 32-bit int, whose negation does not fit in 32 bits. "more
  // rows top-down" claims one row too many through a negative height.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"an empty block", {}},
      {"a header cut short", cut(39)},
      {"one row byte missing", cut(plain.size() - 1)},
      {"more rows claimed than the block holds", with(8, kHeight + 1)},
      {"more rows top-down", with(8, static_cast<std::uint32_t>(-(kHeight + 1)))},
      {"an OS/2 header of 64 bytes", with(0, 64)},
      {"a header longer than the block", with(0, 124)},
      {"run-length compression", with(16, 1)},
      {"bit fields at 24 bits", fields24},
      {"the masks after the header missing", std::vector<std::uint8_t>(fields16.begin(), fields16.begin() + 48)},
      {"width 0", with(4, 0)},
      {"a negative width", with(4, static_cast<std::uint32_t>(-5))},
      {"height 0", with(8, 0)},
      {"a side beyond the largest", with(4, 40000)},
      {"the lowest height", with(8, 0x80000000u)},
      {"two planes", planes},
      {"2 bits a pixel", depth},
      {"a colour table of 2^32 - 1 entries", with(32, 0xFFFFFFFFu)},
  };
  // The empty case passes nullptr with size 0, not a pointer into an empty vector.
  for (const auto& c : cases) {
    HGLOBAL frame = FrameFromPackedDib(c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size());
    EXPECT_EQ(frame, nullptr) << c.name;
    // Freeing a frame that should not exist keeps one failing case from leaking.
    if (frame) GlobalFree(frame);
  }
  // A 1 x 1 picture is a picture.
  const std::vector<std::uint8_t> tiny = MakePackedDib(Form(40, 24), 1, 1, [](int, int) { return 0x123456u; });
  // The smallest accepted picture; one pixel 0x123456 must read back as red 0x12, green 0x34, blue
  // 0x56.
  UniqueFrame frame(FrameFromPackedDib(tiny.data(), tiny.size()));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(PixelAt(frame.get(), 0, 0), (Rgb{0x12, 0x34, 0x56}));
}

}  // namespace
