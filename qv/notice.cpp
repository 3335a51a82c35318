#include "qv/notice.h"

std::wstring WideFromShiftJis(const char* text) {
  const int length = MultiByteToWideChar(932, 0, text, -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(932, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

void ShowNotice(const char* text) {
  // Topmost and in the foreground: Qv has no visible window to stand in front of.
  MessageBoxW(nullptr, WideFromShiftJis(text).c_str(), L"Qv", MB_OK | MB_ICONINFORMATION | MB_TOPMOST | MB_SETFOREGROUND);
}
