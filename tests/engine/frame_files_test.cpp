#include "tools/cli/frame_files.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/frame_image.h"
#include "tests/support/test_frames.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 24-bit BMP file of Noise pixels: rows bottom-up, or top-down (negative height), an
// info header of infoSize bytes (40, or 124 like a V5 header) and gap bytes before the rows.
Bytes BmpFile(int width, int height, bool topDown, std::uint32_t infoSize = 40, std::uint32_t gap = 0) {
  const std::size_t stride = RowStride(width, 24);
  Bytes file = {'B', 'M'};
  const std::uint32_t offset = 14 + infoSize + gap;
  Put32(&file, static_cast<std::uint32_t>(offset + stride * height));
  Put32(&file, 0);
  Put32(&file, offset);
  Put32(&file, infoSize);
  Put32(&file, static_cast<std::uint32_t>(width));
  Put32(&file, static_cast<std::uint32_t>(topDown ? -height : height));
  file.insert(file.end(), {1, 0, 24, 0});  // planes, bits
  Put32(&file, BI_RGB);
  file.resize(offset, 0);
  for (int row = 0; row < height; ++row) {
    const int y = topDown ? row : height - 1 - row;  // picture row, 0 = top
    for (int x = 0; x < width; ++x) {
      const Rgb colour = Noise(x, y, 7);
      file.insert(file.end(), {colour.blue, colour.green, colour.red});
    }
    file.resize(file.size() + stride - 3 * static_cast<std::size_t>(width), 0);
  }
  return file;
}

// Rows go from the file to the frame in chunks of whole rows (64 KiB at a time), so
// sizes of one row, one chunk and several with a short last one are read in both orders.
TEST(FrameFilesTest, ReadsBmpRowsInBothOrders) {
  struct Case {
    int width, height;
    bool topDown;
    std::uint32_t infoSize, gap;
  } cases[] = {
      {1, 1, false, 40, 0},     {3, 2, true, 40, 0},       {64, 48, false, 40, 0},  {64, 48, true, 124, 6},
      {300, 250, false, 40, 0}, {300, 250, true, 40, 0},  {640, 37, true, 108, 2}, {30000, 3, false, 40, 0},
  };
  for (const Case& c : cases) {
    const std::string path = TempPath("frame-files.bmp");
    WriteFileBytes(path, BmpFile(c.width, c.height, c.topDown, c.infoSize, c.gap));
    std::string reason;
    UniqueFrame frame(LoadFrameFile(path, &reason));
    ASSERT_TRUE(frame) << c.width << "x" << c.height << ": " << reason;
    UniqueFrame expected = MakeFrame24(c.width, c.height, [](int x, int y) { return Noise(x, y, 7); });
    EXPECT_TRUE(SamePixels(frame.get(), expected.get())) << c.width << "x" << c.height << (c.topDown ? " top-down" : "");
  }
}

TEST(FrameFilesTest, RefusesBrokenBmpFiles) {
  const Bytes good = BmpFile(300, 250, true);
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  } cases[] = {
      {"headers cut short", Bytes(good.begin(), good.begin() + 40), "the BMP headers are cut short"},
      {"last row cut short", Bytes(good.begin(), good.end() - 1), "its pixel rows run past the end of the file"},
      {"32 bits", [&] { Bytes b = good; b[28] = 32; return b; }(), "only uncompressed 24-bit BMP files are read"},
      {"no width", [&] { Bytes b = good; b[18] = b[19] = 0; return b; }(), "its size is out of range"},
  };
  for (const Case& c : cases) {
    const std::string path = TempPath("frame-files-broken.bmp");
    WriteFileBytes(path, c.file);
    std::string reason;
    EXPECT_EQ(LoadFrameFile(path, &reason), nullptr) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
  std::string reason;
  EXPECT_EQ(LoadFrameFile(TempPath("frame-files-missing.bmp"), &reason), nullptr);
  EXPECT_EQ(reason, "cannot be read");
}

}  // namespace
