// libFuzzer target: any bytes as a stored settings value (a NUL-terminated copy, in a
// block of exactly that size), read as a number, a hot-key text, a credit colour, a
// panel rectangle, an interval box and a browsed folder, cut to a byte limit at a
// character boundary, and as the clipboard's block a colour is pasted from. Nothing may
// read past the terminator or the block (the sanitizers see to that), and each result
// must stay within what its reader promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "app/settings_values.h"
#include "app/shift_jis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto text = std::make_unique<char[]>(size + 1);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';

  // Only what a 16-byte buffer keeps counts.
  char kept[16] = {};
  std::strncpy(kept, text.get(), sizeof kept - 1);
  if (ParseIniInt(text.get()) != ParseIniInt(kept)) std::abort();

  const int key = HotKeyFromText(text.get());
  const bool validKey = key == 0 || (key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A) ||
                        (key >= 0x70 && key <= 0x7B);
  if (!validKey) std::abort();

  COLORREF colour = 0;
  const bool complete = ParseCreditColour(text.get(), &colour);
  if (colour > 0xFFFFFF) std::abort();
  if (complete) {
    char written[7];
    FormatCreditColour(colour, written);
    COLORREF back = 0;
    if (!ParseCreditColour(written, &back) || back != colour) std::abort();
  }

  RECT rect{1, 1, 1, 1};
  ParseWindowRect(text.get(), &rect);
  int commas = 0;
  for (const char* p = text.get(); *p; ++p) commas += *p == ',';
  if (commas < 3 && (rect.left || rect.top || rect.right || rect.bottom)) std::abort();

  // The clipboard's text as the swatch reads it: the raw bytes are the whole block.
  COLORREF pasted = 0;
  if (ParsePastedColour(reinterpret_cast<const char*>(data), size, &pasted) && pasted > 0xFFFFFF) std::abort();
  // The credit title from the clipboard: one line of at most 63 bytes.
  char title[kCreditTitleBytes + 1];
  const std::size_t titleLength = CreditTitleFromText(reinterpret_cast<const char*>(data), size, title);
  if (titleLength > kCreditTitleBytes || std::strlen(title) != titleLength || std::strpbrk(title, "\r\n")) std::abort();
  // A browsed path: a folder within 255 bytes, ending in its backslash.
  for (bool isFolder : {true, false}) {
    char folder[256];
    if (FolderOfBrowsedPath(text.get(), isFolder, IsShiftJisLeadByte, folder)) {
      const std::size_t length = std::strlen(folder);
      if (length == 0 || length > 255 || folder[length - 1] != '\\') std::abort();
    }
  }
  char hotKey[4];
  FormatHotKeyText(key, hotKey);
  if (IntervalFromText(text.get()) < 10) std::abort();

  // Cut to the lengths the settings use: a prefix of the text, within the limit, that
  // ends on a whole character.
  const std::size_t length = std::strlen(text.get());
  for (std::size_t limit : {std::size_t{11}, std::size_t{31}, std::size_t{63}, length}) {
    auto cut = std::make_unique<char[]>(length + 1);
    std::memcpy(cut.get(), text.get(), length + 1);
    CutAtCharacter(cut.get(), limit);
    const std::size_t kept = std::strlen(cut.get());
    if (kept > limit || std::memcmp(cut.get(), text.get(), kept) != 0) std::abort();
    std::size_t i = 0;
    while (i < kept) i += IsShiftJisLeadByte(static_cast<unsigned char>(cut[i])) ? 2 : 1;
    if (i != kept) std::abort();
    if (kept < limit && kept < length && !(IsShiftJisLeadByte(static_cast<unsigned char>(text[kept])) &&
                                               (kept + 1 == length || kept + 2 > limit))) {
      std::abort();  // cut shorter than it needed to be
    }
  }
  return 0;
}
