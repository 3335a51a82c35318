#include "app/shift_jis.h"

bool IsShiftJisLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

void CutAtCharacter(char* text, std::size_t limit, bool (*isLeadByte)(unsigned char)) {
  std::size_t i = 0;
  while (i < limit && text[i]) {
    const bool lead = isLeadByte(static_cast<unsigned char>(text[i]));
    // A lead byte needs its second byte inside the limit, and that byte must be there.
    if (lead && (i + 1 >= limit || !text[i + 1])) break;
    i += lead ? 2 : 1;
  }
  text[i] = 0;
}
