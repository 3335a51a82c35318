// The program's Shift-JIS texts on the screen: shown through the wide functions and
// read back as the same bytes. The test command runs these once more under code page
// 1252 (test "program_cp1252"), where the ANSI functions would turn them into
// Latin-1 letters or question marks.
#include <string>

#include <gtest/gtest.h>

#include "gif/progress_dialog.h"
#include "res/resource.h"
#include "ui/display_text.h"

namespace {

// The narrow literals are Shift-JIS in this build, the wide ones UTF-16.
struct Text {
  const char* shiftJis;
  const wchar_t* wide;
};
const Text kTexts[] = {
    {"キャプチャー", L"キャプチャー"},
    {"『Frimbola』について", L"『Frimbola』について"},
    {"ｷｬﾝｾﾙ", L"ｷｬﾝｾﾙ"},  // half-width katakana: one byte each
    {"表示", L"表示"},      // 0x95 0x5C: a second byte that is a backslash
    {"A-z 0-9", L"A-z 0-9"},
    {"", L""},
};

TEST(DisplayText, ShownWideAndReadBackAsTheSameBytes) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr, nullptr, nullptr);
  const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(1000));
  ASSERT_NE(CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 200, 20, window, id, nullptr, nullptr), nullptr);
  HMENU menu = CreatePopupMenu();
  UINT item = 0;
  for (const Text& text : kTexts) {
    SCOPED_TRACE(text.shiftJis);
    EXPECT_EQ(WideFromShiftJis(text.shiftJis), text.wide);
    EXPECT_EQ(ShiftJisFromWide(text.wide), text.shiftJis);

    wchar_t shown[64] = L"";
    SetControlText(window, 1000, text.shiftJis);
    GetDlgItemTextW(window, 1000, shown, 64);
    EXPECT_STREQ(shown, text.wide);
    char read[64];
    ReadControlText(window, 1000, read, sizeof read);
    EXPECT_STREQ(read, text.shiftJis);

    SetWindowTitle(window, text.shiftJis);
    GetWindowTextW(window, shown, 64);
    EXPECT_STREQ(shown, text.wide);

    if (text.shiftJis[0]) {
      ASSERT_TRUE(AppendMenuText(menu, ++item, text.shiftJis));
      GetMenuStringW(menu, item, shown, 64, MF_BYCOMMAND);
      EXPECT_STREQ(shown, text.wide);
    }
  }
  DestroyMenu(menu);
  DestroyWindow(window);
}

// A dialog's template texts are UTF-16 in the resources and stay so.
TEST(DisplayText, DialogsKeepTheirTemplatesTexts) {
  HWND dialog = OpenProgressDialog(nullptr, "Frimbola [アニメGIFの作成]");
  ASSERT_NE(dialog, nullptr);
  wchar_t text[64] = L"";
  GetWindowTextW(dialog, text, 64);
  EXPECT_STREQ(text, L"Frimbola [アニメGIFの作成]");
  GetDlgItemTextW(dialog, IDCANCEL, text, 64);
  EXPECT_STREQ(text, L"ｷｬﾝｾﾙ");
  DestroyWindow(dialog);
}

}  // namespace
