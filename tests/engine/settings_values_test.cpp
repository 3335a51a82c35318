#include "app/settings_values.h"
#include "app/shift_jis.h"

#include <climits>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

TEST(ParseIniIntTest, ReadsLikeAtoiOfA16ByteBufferAndSaturates) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"80", 80},
      {"abc", 0},  // a quality of abc reads as 0 (and is then used as 30)
      {"12abc", 12},
      {"  -7", -7},
      {"\t+5", 5},
      {"", 0},
      {"-", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483649", INT_MIN},
      {"99999999999999999999", INT_MAX},
      {"000000000000001234", 1},   // only "000000000000001" fits the buffer
      {"              42", 4},     // 14 spaces and the "4"
      {"             -42", -4},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIniInt(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ParseIniInt(nullptr), 0);
}

TEST(ClampTest, RaisesShortIntervalsAndKeepsTheQualityIn30To100) {
  const std::pair<int, int> intervals[] = {{5, 10}, {9, 10}, {10, 10}, {10000, 10000}, {INT_MIN, 10}};
  for (const auto& [value, used] : intervals) EXPECT_EQ(ClampIntervalTimer(value), used) << value;
  const std::pair<int, int> qualities[] = {{0, 30}, {29, 30}, {30, 30}, {80, 80}, {100, 100}, {250, 100}, {INT_MIN, 30}};
  for (const auto& [value, used] : qualities) EXPECT_EQ(ClampJpegQuality(value), used) << value;
  EXPECT_EQ(ClampJpegQuality(ParseIniInt("abc")), 30);
}

TEST(HotKeyFromTextTest, GivesFunctionKeysDigitsAndLettersElseZero) {
  const struct {
    const char* text;
    int key;
  } cases[] = {
      {"f12", 123}, {"F12", 123}, {"F1", 0x70}, {"F13", 0}, {"F0", 0},
      {"F1x", 0x70},  // the number reads like atoi: its leading digits
      {"F 5", 0x74},  // atoi skips white space
      {"Fa", 0},      // "F" followed by more is always a function key
      {"F-1", 0}, {"F99999999999", 0},
      {"F", 0x46}, {"f", 0x46},  // "F" alone is the letter
      {"a", 0x41}, {"z", 0x5A}, {"Qx", 0x51}, {"7", 0x37}, {"0", 0x30},
      {"!", 0}, {"", 0}, {" a", 0},
      {"\x82\x60", 0},  // a Shift-JIS full-width letter is no key
  };
  for (const auto& c : cases) EXPECT_EQ(HotKeyFromText(c.text), c.key) << '"' << c.text << '"';
  EXPECT_EQ(HotKeyFromText(nullptr), 0);
}

TEST(CreditColourTest, ReadsRedGreenBlueHexPairsAndWritesThemBack) {
  const struct {
    const char* text;
    COLORREF colour;  // 0x00bbggrr
    bool complete;
  } cases[] = {
      {"ff0000", 0x0000FF, true},
      {"00ff00", 0x00FF00, true},
      {"0000ff", 0xFF0000, true},
      {"A1b2C3", 0xC3B2A1, true},
      {"123456789", 0x563412, true},  // what follows the third pair is not read
      {" f f f", 0x0F0F0F, true},     // like sscanf: white space skipped, one digit is a field
      {"fff", 0x000FFF, false},       // ff, then f, then nothing
      {"ff00", 0x0000FF, false},
      {"ffzz00", 0x0000FF, false},
      {"-10000", 0, false},
      {"", 0, false},
  };
  for (const auto& c : cases) {
    COLORREF colour = 0xDEADBEEF;
    EXPECT_EQ(ParseCreditColour(c.text, &colour), c.complete) << '"' << c.text << '"';
    EXPECT_EQ(colour, c.colour) << '"' << c.text << '"';
  }

  for (COLORREF colour : {COLORREF{0x0000FF}, COLORREF{0x000000}, COLORREF{0xFFFFFF}, COLORREF{0x0A0B0C}}) {
    char text[7];
    FormatCreditColour(colour, text);
    COLORREF back = 0;
    EXPECT_TRUE(ParseCreditColour(text, &back)) << text;
    EXPECT_EQ(back, colour) << text;
  }
  char text[7];
  FormatCreditColour(0x0000FF, text);
  EXPECT_STREQ(text, "ff0000");
  FormatCreditColour(0x00C3B2A1, text);
  EXPECT_STREQ(text, "a1b2c3") << "lower case, red first";
}

TEST(ParseWindowRectTest, NeedsAllThreeCommasElseAllZero) {
  const struct {
    const char* text;
    RECT rect;
  } cases[] = {
      {"10,20,300,400", {10, 20, 300, 400}},
      {"-5, 7 ,x,12", {-5, 7, 0, 12}},
      {"1,2,3,4,5", {1, 2, 3, 4}},
      {",,,", {0, 0, 0, 0}},
      {"10,20,300", {0, 0, 0, 0}},
      {"10,20,300,", {10, 20, 300, 0}},
      {"", {0, 0, 0, 0}},
      {"99999999999,0,0,-99999999999", {INT_MAX, 0, 0, INT_MIN}},
  };
  for (const auto& c : cases) {
    RECT rect{1, 2, 3, 4};
    ParseWindowRect(c.text, &rect);
    EXPECT_EQ(rect.left, c.rect.left) << '"' << c.text << '"';
    EXPECT_EQ(rect.top, c.rect.top) << '"' << c.text << '"';
    EXPECT_EQ(rect.right, c.rect.right) << '"' << c.text << '"';
    EXPECT_EQ(rect.bottom, c.rect.bottom) << '"' << c.text << '"';
  }
}

TEST(FormatHotKeyTextTest, ShowsFunctionKeysLettersAndDigitsElseNothing) {
  const struct {
    int key;
    const char* text;
  } cases[] = {{0x70, "F1"}, {0x7B, "F12"}, {0x7C, ""}, {0x41, "A"}, {0x5A, "Z"}, {0x30, "0"}, {0x39, "9"},
               {0, ""},      {0x61, ""},    {-1, ""},   {0x1B, ""}};
  for (const auto& c : cases) {
    char text[4] = "xyz";
    FormatHotKeyText(c.key, text);
    EXPECT_STREQ(text, c.text) << c.key;
    if (c.text[0]) {
      EXPECT_EQ(HotKeyFromText(text), c.key) << "the box reads back as the key";
    }
  }
}

TEST(IntervalFromTextTest, TimesTenHeldToWhatTheTimerTakes) {
  const struct {
    const char* text;
    int milliseconds;
  } cases[] = {
      {"0", 10},       {"5", 50},    {"1000", 10000}, {"", 10}, {"abc", 10},
      {"214748364", 2147483640},     // the last that fits
      {"214748365", 0x7FFFFFFF},     // times ten would overflow an int into a tiny interval
      {"999999999999999", 0x7FFFFFFF},
      {"-5", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(IntervalFromText(c.text), c.milliseconds) << '"' << c.text << '"';
}

// The clipboard's text is foreign data: read within its block, exactly six digits.
TEST(ParsePastedColourTest, ExactlySixHexDigitsWithinTheBlock) {
  const struct {
    std::string bytes;  // the block's content, terminator included where there is one
    bool taken;
    COLORREF colour;
  } cases[] = {
      {std::string("ff8000", 7), true, 0x0080FF},
      {std::string("FF8000", 7), true, 0x0080FF},
      {"ff8000", true, 0x0080FF},  // a block of exactly six bytes, no terminator
      {std::string("ff800", 6), false, 0},
      {std::string("ff80000", 8), false, 0},
      {std::string("ff 800", 7), false, 0},
      {std::string("0x8000", 7), false, 0},
      {std::string("ff8000\r\n", 9), false, 0},
      {std::string("ff8000\0junk", 11), true, 0x0080FF},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    COLORREF colour = 0x123456;
    EXPECT_EQ(ParsePastedColour(c.bytes.data(), c.bytes.size(), &colour), c.taken) << c.bytes;
    if (c.taken) {
      EXPECT_EQ(colour, c.colour) << c.bytes;
    }
  }
  COLORREF colour;
  EXPECT_FALSE(ParsePastedColour(nullptr, 0, &colour));
}

// The title a click takes from the clipboard, and the one written at the panel's close.
TEST(CreditTitleFromTextTest, FirstLineWithinTheBlockCutAtAWholeCharacter) {
  const std::string a61(61, 'a'), a62(62, 'a');
  const struct {
    std::string bytes;
    std::string title;
  } cases[] = {
      {std::string("Title\r\nsecond line", 19), "Title"},  // the terminator too
      {"Title\nsecond", "Title"},
      {"Title\rsecond", "Title"},
      {"\r\nTitle", ""},
      {std::string("Tit\0le", 7), "Tit"},
      {"Tit", "Tit"},  // a block without a terminator
      {std::string(70, 'x'), std::string(63, 'x')},
      {a61 + "\x82\xa0", a61 + "\x82\xa0"},  // "あ" ends at byte 63
      {a62 + "\x82\xa0", a62},                // its second byte would be the 64th
      {"x\x82", "x"},                          // half a character at the block's end
      {"", ""},
  };
  for (const auto& c : cases) {
    char title[kCreditTitleBytes + 1];
    std::memset(title, '#', sizeof title);
    EXPECT_EQ(CreditTitleFromText(c.bytes.data(), c.bytes.size(), title), c.title.size()) << c.bytes;
    EXPECT_EQ(std::string(title), c.title) << c.bytes;
  }
}

// "\x95\x5c" is 表 in Shift-JIS: its second byte is no backslash.
TEST(FolderOfBrowsedPathTest, FoldersGetOneBackslashFilesTheirFolder) {
  const std::string longest = "C:\\" + std::string(251, 'x');  // 254 bytes: its backslash still fits
  const struct {
    std::string path;
    bool isFolder;
    bool taken;
    std::string folder;
  } cases[] = {
      {"C:\\Pictures", true, true, "C:\\Pictures\\"},
      {"C:\\Pictures\\", true, true, "C:\\Pictures\\"},
      {"C:\\", true, true, "C:\\"},
      {"C:\\\x95\x5c", true, true, "C:\\\x95\x5c\\"},          // 表 ends the path, not a backslash
      {"C:\\\x95\x5c\\", true, true, "C:\\\x95\x5c\\"},
      {"C:\\clips\\a.avi", false, true, "C:\\clips\\"},
      {"C:\\\x95\x5c\\a.avi", false, true, "C:\\\x95\x5c\\"},
      {"C:\\x\\\x95\x5c", false, true, "C:\\x\\"},              // the file's name is 表
      {"a.avi", false, false, ""},
      {"", true, false, ""},
      {longest, true, true, longest + "\\"},
      {longest + "y", true, false, ""},                           // 255 bytes and no room for the backslash
  };
  for (const auto& c : cases) {
    char folder[256] = "unchanged";
    EXPECT_EQ(FolderOfBrowsedPath(c.path.c_str(), c.isFolder, IsShiftJisLeadByte, folder), c.taken) << c.path;
    if (c.taken) {
      EXPECT_EQ(std::string(folder), c.folder) << c.path;
    }
  }
}
