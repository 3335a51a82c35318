/*
 * Tests the exec-list text handling. ExecListLine builds the tab-separated, CR LF-ended line for
 * id 35. UpdateExecList replaces the first id-35 line of a list or appends the line at the end; it
 * refuses a list in which a line without a tab comes before a later tab, and then leaves its
 * output alone. ParseExecList keeps lines with a decimal id and non-empty text and command within
 * length limits, and stops at a maximum count. Both local helpers copy the input into an
 * exact-size heap buffer with no terminator, so every call goes by the length passed.
 */
#include "companion/exec_list.h"

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// Built once; each test expects exactly this line wherever a replacement or an append happens.
const std::string kLine = ExecListLine("C:\\Tools\\frimbola.exe");

// The list's bytes in a heap block of exactly their size, with no terminator, so a
// read past the end shows under AddressSanitizer.
bool Update(const std::string& list, std::string* content) {
  // For the empty list this is a zero-length array, so UpdateExecList is called with length 0.
  auto bytes = std::make_unique<char[]>(list.size());
  std::memcpy(bytes.get(), list.data(), list.size());
  return UpdateExecList(bytes.get(), list.size(), kLine, content);
}

}  // namespace

// The line holds the id, two names and the quoted path, separated by tabs and ended by CR LF.
TEST(ExecListLineTest, HoldsIdNamesAndQuotedPath) {
  EXPECT_EQ(kLine, "35\tFrimbola\tFrimbola(アニメGIF作成)\t\"C:\\Tools\\frimbola.exe\"\r\n");
#ifdef _WIN32
  // The companions read the list in Shift-JIS.
  EXPECT_NE(kLine.find("\x83\x41\x83\x6A\x83\x81GIF\x8D\xEC\x90\xAC"), std::string::npos);
#endif
}

// Only CR LF ends a line, so in the LF-only case no line starts with 35 and the line is appended.
// Appending never adds a CR LF first, which is why it can run on after an unended last line. A
// replacement takes its line up to and including its CR LF, or up to the end of the list.
TEST(UpdateExecListTest, ReplacesTheLineOfId35OrAppends) {
  const struct {
    std::string list;
    std::string content;
  } cases[] = {
      {"", kLine},  // absent or empty file
      {"10\tA\tB\r\n35\told\r\n40\tC\r\n", "10\tA\tB\r\n" + kLine + "40\tC\r\n"},
      {"35\told\r\n", kLine},
      {"10\tA\r\n35\told", "10\tA\r\n" + kLine},                    // last line, no CR LF
      {"10\tA\r\n20\tB", "10\tA\r\n20\tB" + kLine},                 // appended on the same line
      {"no tabs\r\nat all\r\n", "no tabs\r\nat all\r\n" + kLine},
      {"10\tA\r\nfooter\r\n", "10\tA\r\nfooter\r\n" + kLine},       // no TAB after this point
      {"10\tA\r\n\r\n", "10\tA\r\n\r\n" + kLine},
      {"35\tA\r\n35\tB\r\n", kLine + "35\tB\r\n"},                  // only the first
      {"10\tA\n35\tB\n", "10\tA\n35\tB\n" + kLine},                 // lines end only at CR LF
      {"3\tA\r\n5\tB\r\n", "3\tA\r\n5\tB\r\n" + kLine},
  };
  // Every list here must be accepted, including lines without tabs that come after the last tab.
  for (const auto& c : cases) {
    std::string content;
    EXPECT_TRUE(Update(c.list, &content)) << c.list;
    EXPECT_EQ(content, c.content) << c.list;
  }
}

// The id before the first tab is read as atoi would read it: leading spaces, an optional sign,
// then digits up to the first non-digit. "35x" therefore matches, while "350", "3 5" and "-35" do
// not.
TEST(UpdateExecListTest, ReadsIdsLikeAtoi) {
  const struct {
    std::string id;
    bool replaced;
  } cases[] = {
      {"35", true},     {"035", true},   {" 35", true}, {"+35", true}, {"35x", true},
      {"350", false},   {"3 5", false},  {"-35", false}, {"", false},
      {"4294967331", false},  // 2^32 + 35: saturates, never wraps round to 35
  };
  for (const auto& c : cases) {
    // The candidate id sits on the middle line, so a replacement must leave the lines before and
    // after it intact.
    const std::string list = "1\tA\r\n" + c.id + "\tB\r\n2\tC\r\n";
    std::string content;
    ASSERT_TRUE(Update(list, &content)) << c.id;
    // A list with no matching id gets kLine appended after its final CR LF.
    EXPECT_EQ(content, c.replaced ? "1\tA\r\n" + kLine + "2\tC\r\n" : list + kLine) << c.id;
  }
}

TEST(UpdateExecListTest, WorksOnTheRealLengthPastZeroBytes) {
  // 13 bytes with a zero byte right after "10". The first id still reads as 10, and the id-35 line
  // after it is still found and replaced, so the zero byte does not end the list.
  const std::string list("10\0\tA\r\n35\tB\r\n", 13);
  std::string content;
  ASSERT_TRUE(Update(list, &content));
  // The zero byte survives into the output, because the content is built by length.
  EXPECT_EQ(content, std::string("10\0\tA\r\n", 7) + kLine);
}

// Each list has a line without a tab and, somewhere after it, a line with one. The call must
// return false and leave content unchanged.
TEST(UpdateExecListTest, RefusesALineWithoutTabBeforeALaterTab) {
  for (const std::string list : {"header\r\n10\tA\r\n", "10\tA\r\n\r\n35\tB\r\n", "10\tA\r\nnote\r\n35\told\r\n"}) {
    std::string content = "untouched";
    EXPECT_FALSE(Update(list, &content)) << list;
    EXPECT_EQ(content, "untouched") << list;
  }
}

namespace {

// The same exact-size, unterminated copy as Update, so the parser too can rely only on the length
// passed.
std::vector<ExecListEntry> Parse(const std::string& list) {
  auto bytes = std::make_unique<char[]>(list.size());
  std::memcpy(bytes.get(), list.data(), list.size());
  return ParseExecList(bytes.get(), list.size());
}

// Flattens entries to "id|text|command;" so a whole result compares as one string. The second
// field of a line is not part of an entry.
std::string Describe(const std::vector<ExecListEntry>& entries) {
  std::string text;
  for (const auto& e : entries) text += std::to_string(e.id) + "|" + e.text + "|" + e.command + ";";
  return text;
}

}  // namespace

// Fields are id, a name, the text and the command; only the first, third and fourth are kept. A
// line is dropped if the text or command is empty or holds a zero or control byte, if the id is
// not plain decimal digits after atoi-style spaces or is too long, or if the text or command
// exceeds its maximum length.
TEST(ParseExecListTest, TakesGoodLinesAndSkipsBadOnes) {
  // Lengths of exactly the maximum are accepted and one byte more rejects the line, which pins
  // both limits.
  const std::string longText(kExecListMaxText, 'T');
  const std::string longCommand(kExecListMaxCommand, 'C');
  const struct {
    std::string list;
    std::string entries;
  } cases[] = {
      {"", ""},
      {kLine, "35|Frimbola(アニメGIF作成)|\"C:\\Tools\\frimbola.exe\";"},
      {"1\tA\tメモ\tnotepad.exe\r\n2\tB\tCalc\tcalc.exe", "1|メモ|notepad.exe;2|Calc|calc.exe;"},  // last line unended
      {"1\tA\tX\tx.exe\n2\tB\tY\ty.exe\n", "1|X|x.exe;2|Y|y.exe;"},                              // LF only
      {"1\tA\tX\tx.exe\tmore\tfields\r\n", "1|X|x.exe;"},                                         // field 4 ends at a TAB
      {" 007\tA\tX\tx.exe\r\n", "7|X|x.exe;"},                                                    // atoi's spaces and zeros
      {"no tabs at all\r\n1\tA\tX\tx.exe\r\n", "1|X|x.exe;"},
      {"1\tA\tX\r\n", ""},                                                                        // no field 4
      {"1\tA\t\tx.exe\r\n1\tA\tX\t\r\n", ""},                                                     // empty fields
      {"x1\tA\tX\tx.exe\r\n\tA\tX\tx.exe\r\n-1\tA\tX\tx.exe\r\n", ""},                            // ids not decimal
      {"1234567890\tA\tX\tx.exe\r\n", ""},                                                        // id too long
      {std::string("1\tA\tX\0Y\tx.exe\r\n", 16), ""},                                             // a zero byte
      {"1\tA\tX\x01\tx.exe\r\n1\tA\tX\tx\r.exe\r\n", ""},                                        // control bytes
      {"1\tA\t" + longText + "\tx.exe\r\n", "1|" + longText + "|x.exe;"},
      {"1\tA\t" + longText + "T\tx.exe\r\n", ""},
      {"1\tA\tX\t" + longCommand + "\r\n", "1|X|" + longCommand + ";"},
      {"1\tA\tX\t" + longCommand + "C\r\n", ""},
      {"\r\n\r\n\n1\tA\tX\tx.exe", "1|X|x.exe;"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(Parse(c.list)), c.entries) << c.list;
}

// 100 valid lines with ids 0 to 99. The entries stop at kExecListMaxEntries and are kept in file
// order, so the last one kept has id kExecListMaxEntries - 1.
TEST(ParseExecListTest, KeepsAtMostTheMenusNumberOfEntries) {
  std::string list;
  for (int i = 0; i < 100; ++i) list += std::to_string(i) + "\tA\tItem\tx.exe\r\n";
  const auto entries = Parse(list);
  ASSERT_EQ(entries.size(), kExecListMaxEntries);
  EXPECT_EQ(entries.back().id, static_cast<int>(kExecListMaxEntries) - 1);
}

// A 1 MiB line of tabs, then 4096 bytes of garbage that include zero, CR and LF bytes. Only the
// good line at the end may come out.
TEST(ParseExecListTest, SurvivesAHugeLineAndBinaryGarbage) {
  std::string list(1 << 20, '\t');
  list += "\r\n";
  // Since 37 is odd, i * 37 mod 256 runs through all 256 byte values in every 256 steps.
  for (int i = 0; i < 4096; ++i) list += static_cast<char>((i * 37) & 0xFF);
  list += "\r\n5\tA\tLast\tlast.exe\r\n";
  EXPECT_EQ(Describe(Parse(list)), "5|Last|last.exe;");
}
