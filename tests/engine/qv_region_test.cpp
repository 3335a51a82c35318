#include "companion/qv_region.h"

#include <gtest/gtest.h>

// The panel reads each coordinate as a signed 16-bit value: negative coordinates (a
// monitor left of or above the main one) must come back as they went out. Wine's
// virtual desktop has no such monitor, so this is where they are checked.
TEST(QvRegionTest, PacksSignedSixteenBitPairs) {
  const struct {
    int low, high;
    std::uint32_t packed;
  } cases[] = {
      {0, 0, 0x00000000u},        {100, 200, 0x00C80064u},   {-1, -1, 0xFFFFFFFFu},
      {-1920, 0, 0x0000F880u},    {0, -1080, 0xFBC80000u},   {32767, -32768, 0x80007FFFu},
      {2560, 1440, 0x05A00A00u},  {-32768, 32767, 0x7FFF8000u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PackQvPair(c.low, c.high), c.packed) << c.low << "," << c.high;
    int low = 0, high = 0;
    UnpackQvPair(c.packed, &low, &high);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
}

TEST(QvRegionTest, UnpackReadsOnlyTheLowWordOfAWideParameter) {
  int low = 0, high = 0;
  UnpackQvPair(0xFFFFFFFF00C80064ull, &low, &high);  // sign-extended LPARAM on x86_64
  EXPECT_EQ(low, 100);
  EXPECT_EQ(high, 200);
  UnpackQvPair(0x00000000FFFFFFF6ull, &low, &high);
  EXPECT_EQ(low, -10);
  EXPECT_EQ(high, -1);
}

// The screens Qv refuses before it allocates anything: empty ones, ones reaching past
// the 16-bit coordinates, and ones too large to hold three times.
TEST(QvRegionTest, ScreenFitsOnlyWithinCoordinatesAndSize) {
  constexpr long long kMax = 100LL * 1024 * 1024;
  const struct {
    int left, top, width, height;
    bool fits;
  } cases[] = {
      {0, 0, 1, 1, true},                // a screen of one pixel
      {0, 0, 2560, 1440, true},
      {-1920, -1080, 5760, 3240, true},  // monitors left of and above the main one
      {0, 0, 0, 1024, false},            {0, 0, 1280, 0, false},
      {0, 0, -1, 100, false},
      {-32768, 0, 32767, 10, true},      {-32769, 0, 10, 10, false},
      {0, 0, 32767, 10, true},           {0, 0, 32768, 10, false},
      {30000, 0, 2768, 10, false},       {2147483000, 0, 2000, 10, false},  // would wrap in int
      {0, 0, 16 * 3840, 2160, false},    // 16 monitors in a row: past the coordinates
      {-16384, -16384, 32767, 32767, false},  // within the coordinates, too many pixels
      {0, 0, 10240, 10240, true},        {0, 0, 10241, 10240, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QvScreenFits(c.left, c.top, c.width, c.height, kMax), c.fits)
        << c.left << "," << c.top << " " << c.width << "x" << c.height;
  }
}
