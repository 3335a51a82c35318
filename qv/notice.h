// Qv's texts on the screen: Shift-JIS bytes in the code (the Windows build compiles
// narrow literals to code page 932), shown through the wide functions so they read
// right whatever the system's code page.
#pragma once

#include <string>

#include "platform/platform.h"

inline constexpr char kTextSelectRegion[] = "範囲を選択";
inline constexpr char kTextQuit[] = "終了";
inline constexpr char kTextNoWindow[] = "指定された範囲の下にウィンドウが見つかりませんでした.";
inline constexpr char kTextNoPanel[] = "Frimbolaのアニメ GIF パネルが開いていません.";
inline constexpr char kTextNoScreen[] = "画面の画像を用意できませんでした.";

std::wstring WideFromShiftJis(const char* text);
// A message box with the caption "Qv".
void ShowNotice(const char* text);
