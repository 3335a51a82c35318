#include "app/app.h"

#include <iterator>
#include <string>

#include "ui/display_text.h"

namespace {

// Indexes 0, 9 and 10 are unused. The half-width "､" and "ｰ" of 4 and 5 and the
// full-width "．" of 11 are the texts as they have always read.
const char* const MessageTable[] = {
    "",
    "システム異常です.",
    "フォルダが作成できません.",
    "キーが入力されていません.",
    "このホットキーは､有効です.",
    "このホットキーｰは､無効です.",
    "アニメGIFが作成できませんでした.",
    "サイズ変換できませんでした.",
    "切り取る範囲が指定されていません.",
    "",
    "",
    "Pindleの編集中ではありません．\nアニメGIFのファイルを作成します．",
};

}  // namespace

HINSTANCE ProgramInstance() { return GetModuleHandleA(nullptr); }

const char* MessageText(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(MessageTable))) return "";
  return MessageTable[index];
}

void ShowWarning(int index, HWND owner) {
  MessageBeep(0);
  ShowMessageBox(owner, MessageText(index), MB_TOPMOST | MB_ICONEXCLAMATION);
}

bool QueryYesNo(const char* text, HWND owner) {
  std::string question = text;
  question += "\nよろしいですか?";
  return ShowMessageBox(owner, question.c_str(), MB_TOPMOST | MB_ICONQUESTION | MB_YESNO) == IDYES;
}
