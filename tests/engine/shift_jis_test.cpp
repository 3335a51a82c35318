#include "app/shift_jis.h"

#include <string>

#include <gtest/gtest.h>

// "\x82\xa0" is "あ" in Shift-JIS; "\xb1" a half-width katakana (one byte).
TEST(CutAtCharacterTest, KeepsWholeCharactersWithinTheLimit) {
  const struct {
    const char* text;
    std::size_t limit;
    const char* cut;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {"\x82\xa0\x82\xa0", 4, "\x82\xa0\x82\xa0"},
      {"\x82\xa0\x82\xa0", 3, "\x82\xa0"},          // the second character would be cut in two
      {"a\x82\xa0", 2, "a"},
      {"\x82\xa0\x82", 8, "\x82\xa0"},              // a lead byte without its second byte
      {"\xb1\xb2\xb3", 2, "\xb1\xb2"},              // single-byte katakana are whole characters
      {"\xe0\x40\xfc\x40x", 4, "\xe0\x40\xfc\x40"}, // lead bytes at both ends of the upper range
      {"\x9f\x5c\\", 2, "\x9f\x5c"},                 // 0x5C after a lead byte is its second half
      {"\x82\xa0", 0, ""},
      {"", 4, ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    CutAtCharacter(text.data(), c.limit);
    EXPECT_STREQ(text.c_str(), c.cut) << '"' << c.text << "\" at " << c.limit;
  }
}
