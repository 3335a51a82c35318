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
