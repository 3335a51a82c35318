#include "ui/window_text.h"

#include <cstring>

#include "app/shift_jis.h"

int ReadControlText(HWND dialog, int id, char* buffer, std::size_t size) {
  if (size == 0) return 0;
  // A text longer than the buffer comes back cut after size - 1 bytes, which may be
  // the first byte of a double-byte character.
  std::memset(buffer, 0, size);
  const UINT length = GetDlgItemTextA(dialog, id, buffer, static_cast<int>(size));
  buffer[length < size ? length : size - 1] = 0;
  CutAtCharacter(buffer, size - 1);
  return static_cast<int>(std::strlen(buffer));
}
