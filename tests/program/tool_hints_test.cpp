// The hint table as a dialog hands it over: each control's window and rectangle in
// the dialog's client coordinates, and for an id the dialog does not have, no window
// and an empty rectangle (so no hint can ever come from it).
#include <gtest/gtest.h>

#include "ui/tool_hints.h"

namespace {

TEST(ToolHints, TableMeasuredInClientCoordinatesAndMissingControlsEmpty) {
  HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_BORDER, 100, 100, 300, 200, nullptr, nullptr, nullptr,
                                nullptr);
  const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(7));
  HWND control = CreateWindowExA(0, "EDIT", "", WS_CHILD, 20, 30, 80, 12, dialog, id, nullptr, nullptr);
  ASSERT_NE(control, nullptr);
  ToolHintEntry table[] = {
      {7, "a hint", nullptr, {-1, -1, -1, -1}},
      {8, "no such control", reinterpret_cast<HWND>(1), {-1, -1, -1, -1}},
      {0, nullptr, nullptr, {}},
  };
  MeasureToolHintTable(dialog, table);
  EXPECT_EQ(table[0].control, control);
  const RECT expected{20, 30, 100, 42};
  EXPECT_TRUE(EqualRect(&table[0].rect, &expected));
  EXPECT_EQ(table[1].control, nullptr);
  EXPECT_TRUE(IsRectEmpty(&table[1].rect));
  const POINT inside{25, 35};
  EXPECT_FALSE(PtInRect(&table[1].rect, inside));
  DestroyWindow(dialog);
}

}  // namespace
