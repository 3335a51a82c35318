// The settings dialog: its boxes filled from the settings at the start, written back
// in one order on OK, nothing written on Cancel. The hot-key test, the folder browser,
// the font chooser and the colour swatch help fill them.
#include "ui/settings_dialog.h"

#include <shlobj.h>
#include <commdlg.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "app/app.h"
#include "app/paths.h"
#include "app/settings.h"
#include "platform/scoped.h"
#include "platform/scoped_win.h"
#include "res/resource.h"
#include "ui/dialog_placement.h"
#include "ui/display_text.h"
#include "ui/tool_hints.h"

namespace {

// The check boxes of option flags; every other bit of the word stays as it is.
struct OptionBox {
  int id;
  DWORD flag;
};
const OptionBox kOptionBoxes[] = {
    {IDC_HOTKEYTOGGLE, OF_HOTKEYTOGGLE}, {IDC_KEYEMULATION, OF_KEYEMULATION}, {IDC_REMOVEBORDERS, OF_REMOVEBORDERS},
    {IDC_GIFMODE, OF_GIFMODE},           {IDC_FOLLOWTIMES, OF_FOLLOWTIMES},   {IDC_PINDLE, OF_PINDLE},
    {IDC_SHAREDPALETTE, OF_SHAREDPALETTE}, {IDC_MOTION, OF_MOTION},           {IDC_CREDIT, OF_CREDIT},
};

// RegisterHotKey's modifier bits.
struct ModifierBox {
  int id;
  int bit;
};
const ModifierBox kModifierBoxes[] = {{IDC_HOTKEYSHIFT, MOD_SHIFT}, {IDC_HOTKEYCTRL, MOD_CONTROL}, {IDC_HOTKEYALT, MOD_ALT}};

// The lists' texts; the index is the stored value.
const char* const kColourTexts[] = {"16色", "32色", "64色", "128色", "256色"};
const char* const kSizeMethodTexts[] = {"変換しない", "幅に制限する", "幅に固定する", "正方形に収める"};

const char kBrowseTitle[] = "デフォルトの出力フォルダを選択する";
constexpr int kChooserPoints = 14;  // the font chooser's one size

ToolHintEntry HintTable[] = {
    {IDC_BROWSEFOLDER, "デフォルトの出力フォルダを選択します", nullptr, {}},
    {IDC_OUTPUTFOLDER,
     "デフォルトの出力フォルダを入力します\nデフォルトの出力フォルダは､単独で『" PROGRAM_NAME "』が起動したときに選択されます",
     nullptr, {}},
    {IDC_PREFIX, "出力する画像ファイル名の先頭の文字を入力します", nullptr, {}},
    {IDC_FILECOUNT, "出力する画像ファイル名の数字を入力します\n既存のファイル名と重複する場合があることを注意してください",
     nullptr, {}},
    {IDC_INTERVAL, "自動キャプチャーの間隔を0.01秒単位で設定します", nullptr, {}},
    {IDC_HOTKEY,
     "手動でキャプチャーするホットキーのキーを入力します\n英字は､'A'～'Z'の一文字,\n数字は､'0'～'9'の一文字,\n"
     "ファンクションキーは､\"F1\"～\"F12\"の文字列で設定します",
     nullptr, {}},
    {IDC_JPEGQUALITY,
     "Jpeg画像の品質を30～100の範囲で設定します\n値を大きくすると品質が良くなりますが､ファイルサイズは大きくなります",
     nullptr, {}},
    {IDC_ANIMETIMER, "アニメGIFのコマ毎の表示時間を0.01秒単位で設定します", nullptr, {}},
    {IDC_SIZEPIXEL, "サイズ変換を行う時に変更する値です", nullptr, {}},
    {IDC_CREDITTIME, "クレジット画面の表示時間を0.01秒単位で設定します", nullptr, {}},
    {IDC_CREDITFONT, "クレジット画面に表示するフォントを表示します", nullptr, {}},
    {IDC_HOTKEYSHIFT,
     "ホットキーに､<Shift>キーを設定します\nチェックすると<Shift>キーを押しながらホットキーを押す操作になります", nullptr,
     {}},
    {IDC_HOTKEYCTRL, "ホットキーに､<Ctrl>ｷｰを設定します\nチェックすると<Ctrl>キーを押しながらホットキーを押す操作になります",
     nullptr, {}},
    {IDC_HOTKEYALT, "ホットキーに､<Alt>ｷｰを設定します\nチェックすると<Alt>キーを押しながらホットキーを押す操作になります",
     nullptr, {}},
    {IDC_HOTKEYTOGGLE,
     "ホットキーの操作で､自動キャプチャーの開始/終了を行うようにします\nチェックしないと､キャプチャーの操作です", nullptr,
     {}},
    {IDC_FOLLOWTIMES,
     "アニメGIFのコマ毎の表示時間を､自動キャプチャーのタイマー値にする\n実際の動画と同じ速度の再生を期待することができる",
     nullptr, {}},
    {IDC_REMOVEBORDERS, "上下左右のスペースを詰めます", nullptr, {}},
    {IDC_PINDLE, "Pindleの編集中に作成したアニメGIFを転送します", nullptr, {}},
    {IDC_SHAREDPALETTE,
     "全フレームで共通のインディックスカラーを使います\n色の再現性は悪くなりますが暗い色の変化が気になる場合はチェックしてください",
     nullptr, {}},
    {IDC_CREDIT, "クレジット画面を最初のフレームに挿入します", nullptr, {}},
    {IDC_MOTION, "作動領域を検出して切り取る範囲を決定します", nullptr, {}},
    {IDC_TESTHOTKEY,
     "ホットキーの操作が使えるかどうかを検査します\nホットキーは､システム全体に使われるリソースなので他で使われていないか確認する必要があります",
     nullptr, {}},
    {IDC_CHOOSEFONT, "クレジット画面のフォントを選ぶボックスを開きます", nullptr, {}},
    {IDC_CREDITCOLOR, "クレジット画面のフォントのテキストの色を表示します", nullptr, {}},
    {IDC_COLORS, "アニメGIFの色数を設定します", nullptr, {}},
    {IDC_SIZEMETHOD, "サイズ変換の方法を指定します", nullptr, {}},
    {IDOK, "設定した内容を有効にします", nullptr, {}},
    {IDCANCEL, "設定した内容をを無効にして閉じます", nullptr, {}},
    {0, nullptr, nullptr, {}},
};

// The swatch's colour while the dialog is open, and the colour chooser's 16 custom
// colours, kept for the whole run (all black at first).
COLORREF swatchColour = 0;
COLORREF customColours[16] = {};
ScopedIcon folderIcon;
ScopedIcon fontIcon;

// A number in a box that takes digits only: a negative value from a garbled settings
// file shows as 0, which is what the box gives back.
void SetNumber(HWND dialog, int id, long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lld", value < 0 ? 0 : value);
  SetControlText(dialog, id, text);
}

// A numeric box as atoi reads its first 15 bytes: an empty box gives 0.
int ReadNumber(HWND dialog, int id) {
  char text[kNumberBoxBytes + 1];
  ReadControlText(dialog, id, text, sizeof text);
  return ParseIniInt(text);
}

int CheckedModifiers(HWND dialog) {
  int modifiers = 0;
  for (const ModifierBox& box : kModifierBoxes) {
    if (IsDlgButtonChecked(dialog, box.id) == BST_CHECKED) modifiers |= box.bit;
  }
  return modifiers;
}

void SetButtonIcon(HWND dialog, int id, ScopedIcon* icon, int resource) {
  icon->reset(static_cast<HICON>(LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(resource), IMAGE_ICON, 16, 16, 0)));
  SendDlgItemMessageW(dialog, id, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon->get()));
}

void FillList(HWND dialog, int id, const char* const* texts, std::size_t count, int selected) {
  for (std::size_t i = 0; i < count; ++i) AddListText(dialog, id, texts[i]);
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  SendDlgItemMessageW(dialog, id, CB_SETEXTENDEDUI, TRUE, 0);
}

void OnInitDialog(HWND dialog) {
  PlaceDialogAtCursor(dialog);
  SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetButtonIcon(dialog, IDC_BROWSEFOLDER, &folderIcon, IDI_FOLDER);
  SetButtonIcon(dialog, IDC_CHOOSEFONT, &fontIcon, IDI_FONT);
  MeasureToolHintTable(dialog, HintTable);
  StartToolHints(dialog, HintTable);

  // The boxes keep no more than their settings keep.
  LimitControlText(dialog, IDC_OUTPUTFOLDER, kFolderBytes);
  LimitControlText(dialog, IDC_PREFIX, kPrefixBytes);
  LimitControlText(dialog, IDC_CREDITFONT, kFontFaceBytes);
  for (int id : {IDC_FILECOUNT, IDC_INTERVAL, IDC_HOTKEY}) LimitControlText(dialog, id, kNumberBoxBytes);

  char folder[kPathSize];
  ReadOutputFolderSetting(folder);
  SetControlText(dialog, IDC_OUTPUTFOLDER, folder, TextKind::kPath);
  SetControlText(dialog, IDC_PREFIX, GetFilePrefix());
  SetNumber(dialog, IDC_FILECOUNT, static_cast<unsigned>(GetFileCount()));
  SetNumber(dialog, IDC_INTERVAL, GetIntervalTimer() / 10);
  SetNumber(dialog, IDC_JPEGQUALITY, GetJpegQuality());

  for (const ModifierBox& box : kModifierBoxes) {
    CheckDlgButton(dialog, box.id, (GetHotKeyModifiers() & box.bit) ? BST_CHECKED : BST_UNCHECKED);
  }
  for (const OptionBox& box : kOptionBoxes) {
    CheckDlgButton(dialog, box.id, HasOption(box.flag) ? BST_CHECKED : BST_UNCHECKED);
  }
  char key[4];
  FormatHotKeyText(GetHotKey(), key);
  SetControlText(dialog, IDC_HOTKEY, key);

  FillList(dialog, IDC_COLORS, kColourTexts, std::size(kColourTexts), ReadColourSetting());
  FillList(dialog, IDC_SIZEMETHOD, kSizeMethodTexts, std::size(kSizeMethodTexts), ReadSizeMethod());
  SetNumber(dialog, IDC_ANIMETIMER, ReadAnimeTimer());
  SetNumber(dialog, IDC_SIZEPIXEL, ReadSizePixel());
  SetNumber(dialog, IDC_CREDITTIME, ReadCreditTime());
  char face[kFontFaceBytes + 1];
  ReadCreditFont(face);
  SetControlText(dialog, IDC_CREDITFONT, face);
  swatchColour = ReadCreditColour();
}

// The boxes written back, in this order.
void OnOk(HWND dialog) {
  char folder[kPathSize];
  ReadControlText(dialog, IDC_OUTPUTFOLDER, folder, sizeof folder, TextKind::kPath);
  WriteOutputFolderSetting(folder);  // the folder in use changes at the next start
  char prefix[kPrefixBytes + 1];
  ReadControlText(dialog, IDC_PREFIX, prefix, sizeof prefix);
  SetFilePrefix(prefix);
  SetFileCount(ReadNumber(dialog, IDC_FILECOUNT));
  char interval[kNumberBoxBytes + 1];
  ReadControlText(dialog, IDC_INTERVAL, interval, sizeof interval);
  SetIntervalTimer(IntervalFromText(interval));
  SetJpegQuality(ReadNumber(dialog, IDC_JPEGQUALITY));
  char key[kNumberBoxBytes + 1];
  ReadControlText(dialog, IDC_HOTKEY, key, sizeof key);
  SetHotKey(HotKeyFromText(key), CheckedModifiers(dialog));

  DWORD flags = GetOptionFlags();
  for (const OptionBox& box : kOptionBoxes) {
    flags = IsDlgButtonChecked(dialog, box.id) == BST_CHECKED ? flags | box.flag : flags & ~box.flag;
  }
  SetOptionFlags(flags);

  WriteColourSetting(static_cast<int>(SendDlgItemMessageW(dialog, IDC_COLORS, CB_GETCURSEL, 0, 0)));
  WriteSizeMethod(static_cast<int>(SendDlgItemMessageW(dialog, IDC_SIZEMETHOD, CB_GETCURSEL, 0, 0)));
  WriteAnimeTimer(ReadNumber(dialog, IDC_ANIMETIMER));
  WriteSizePixel(ReadNumber(dialog, IDC_SIZEPIXEL));
  WriteCreditTime(ReadNumber(dialog, IDC_CREDITTIME));
  char face[kFontFaceBytes + 1];
  ReadControlText(dialog, IDC_CREDITFONT, face, sizeof face);
  WriteCreditFont(face);
  WriteCreditColour(swatchColour);
}

// The key as the box and the modifier boxes give it, tried for this dialog and given
// back at once: the main window gave its own key up while the dialog is open.
void TestHotKey(HWND dialog) {
  char text[kNumberBoxBytes + 1];
  ReadControlText(dialog, IDC_HOTKEY, text, sizeof text);
  const int key = HotKeyFromText(text);
  if (key == 0) {
    ShowWarning(kWarnNoKey, dialog);
    return;
  }
  if (RegisterHotKey(dialog, 1, static_cast<UINT>(CheckedModifiers(dialog)), static_cast<UINT>(key))) {
    UnregisterHotKey(dialog, 1);
    ShowWarning(kWarnHotKeyValid, dialog);
  } else {
    ShowWarning(kWarnHotKeyInvalid, dialog);
  }
}

int CALLBACK PreselectFolder(HWND browser, UINT message, LPARAM, LPARAM folder) {
  if (message == BFFM_INITIALIZED) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, folder);
  return 0;
}

// The folder browser, starting at the box's folder; a folder chosen goes into the box
// with its final backslash.
void BrowseFolder(HWND dialog) {
  char current[kPathSize];
  ReadControlText(dialog, IDC_OUTPUTFOLDER, current, sizeof current, TextKind::kPath);
  std::wstring start(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, current, -1, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, current, -1, start.data(), static_cast<int>(start.size()));
  const std::wstring title = WideFromShiftJis(kBrowseTitle);

  ScopedCom com;
  BROWSEINFOW browse = {};
  browse.hwndOwner = dialog;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  browse.lpfn = PreselectFolder;
  browse.lParam = reinterpret_cast<LPARAM>(start.c_str());
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&browse);
  if (!item) return;
  char path[MAX_PATH] = {};
  const bool named = SHGetPathFromIDListA(item, path) != 0;
  CoTaskMemFree(item);
  struct _stat64i32 status;
  if (!named || _stat64i32(path, &status) != 0) return;
  char folder[kFolderBytes + 1];
  if (FolderOfBrowsedPath(path, (status.st_mode & _S_IFDIR) != 0, IsSystemLeadByte, folder)) {
    SetControlText(dialog, IDC_OUTPUTFOLDER, folder, TextKind::kPath);
  }
}

// The font chooser, starting at the box's face; only the face chosen is kept.
void ChooseCreditFont(HWND dialog) {
  char face[kFontFaceBytes + 1];
  ReadControlText(dialog, IDC_CREDITFONT, face, sizeof face);
  LOGFONTW font = {};
  {
    ScopedGetDC screen(nullptr);
    font.lfHeight = MulDiv(kChooserPoints, GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
  }
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  font.lfClipPrecision = CLIP_TT_ALWAYS;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH;
  WideFromShiftJis(face).copy(font.lfFaceName, LF_FACESIZE - 1);
  CHOOSEFONTW choose = {};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = dialog;
  choose.lpLogFont = &font;
  choose.Flags = CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE | CF_SCALABLEONLY | CF_NOVERTFONTS;
  choose.nSizeMin = choose.nSizeMax = kChooserPoints;
  if (!ChooseFontW(&choose)) return;
  // The face as the settings keep it: at most 31 bytes, cut at a whole character.
  SetControlText(dialog, IDC_CREDITFONT, ShiftJisFromWide(font.lfFaceName).c_str());
  HoldControlText(dialog, IDC_CREDITFONT, kFontFaceBytes);
}

// A colour copied as "rrggbb" is taken from the clipboard, which is then emptied;
// anything else opens the colour chooser.
bool TakePastedColour(HWND dialog) {
  ScopedClipboard clipboard(dialog);
  if (!clipboard.ok()) return false;
  HANDLE text = GetClipboardData(CF_TEXT);
  COLORREF colour;
  bool taken = false;
  if (text) {
    // Another program's block: read within its size, whatever it says in it.
    ScopedGlobalLock bytes(text);
    taken = bytes && ParsePastedColour(reinterpret_cast<const char*>(bytes.data()), GlobalSize(text), &colour);
  }
  if (!taken) return false;
  swatchColour = colour;
  EmptyClipboard();
  return true;
}

void PickColour(HWND dialog) {
  if (!TakePastedColour(dialog)) {
    CHOOSECOLORW choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = dialog;
    choose.rgbResult = swatchColour;
    choose.lpCustColors = customColours;
    choose.Flags = CC_RGBINIT;
    if (!ChooseColorW(&choose)) return;
    swatchColour = choose.rgbResult;
  }
  InvalidateRect(GetDlgItem(dialog, IDC_CREDITCOLOR), nullptr, TRUE);
}

void DrawSwatch(const DRAWITEMSTRUCT* item) {
  ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(swatchColour));
  ScopedSelectObject pen(item->hDC, GetStockObject(BLACK_PEN));
  ScopedSelectObject fill(item->hDC, brush.get());
  Rectangle(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
}

void OnCommand(HWND dialog, int id, int notification) {
  switch (id) {
    case IDOK:
      OnOk(dialog);
      EndDialog(dialog, 0);
      break;
    case IDCANCEL:  // also Esc: the dialog has no close box
      EndDialog(dialog, -1);
      break;
    case IDC_TESTHOTKEY: TestHotKey(dialog); break;
    case IDC_BROWSEFOLDER: BrowseFolder(dialog); break;
    case IDC_CHOOSEFONT: ChooseCreditFont(dialog); break;
    case IDC_CREDITCOLOR: PickColour(dialog); break;
    case IDC_OUTPUTFOLDER:
      if (notification == EN_CHANGE) HoldControlText(dialog, id, kFolderBytes, TextKind::kPath);
      break;
    case IDC_PREFIX:
      if (notification == EN_CHANGE) HoldControlText(dialog, id, kPrefixBytes);
      break;
    case IDC_CREDITFONT:
      if (notification == EN_CHANGE) HoldControlText(dialog, id, kFontFaceBytes);
      break;
  }
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != IDC_CREDITCOLOR) return FALSE;
      DrawSwatch(item);
      return TRUE;
    }
    case WM_DESTROY:
      StopToolHints();
      folderIcon.reset();
      fontIcon.reset();
      return 0;
  }
  return FALSE;
}

}  // namespace

void RunSettingsDialog(HWND owner) { RunProgramDialog(IDD_SETTINGS, owner, SettingsDialogProc, 0); }
