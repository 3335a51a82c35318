// Dialogs and message boxes of the program: read their texts and layout, set their
// controls, press their buttons.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/driver/driver.h"
#include "tests/e2e/driver/probe/dialog_probe.h"

namespace {

// Passed to FindDialog through WaitFor's untyped context, so one finder serves any caption.
struct DialogQuery {
  const char* caption;  // null: any caption
};

// Looks for a visible top-level window of the system dialog class "#32770" with the query's
// caption; a null caption matches a dialog of any title.
HWND FindDialog(const void* context) {
  return FindVisibleTopLevel("#32770", static_cast<const DialogQuery*>(context)->caption);
}

// A name starting with "0x" is taken as a handle and looked up once, with no waiting. An empty
// name waits for any dialog, and any other name waits up to ms for a dialog with that caption. A
// timeout prints the message and gives null, which callers turn into status 1.
HWND WaitDialog(const char* name, DWORD ms) {
  if (name[0] == '0' && name[1] == 'x') return FindTarget(name);
  DialogQuery query{name[0] ? name : nullptr};
  HWND dialog = WaitFor(ms, FindDialog, &query);
  if (!dialog) Fail("no dialog \"%s\" within %lu ms", Utf8FromAnsi(name).c_str(), ms);
  return dialog;
}

// Prints one line per control: its class, its control id, then "hidden" for an invisible control
// or else "enabled" or "disabled", then its text. Returning TRUE keeps EnumChildWindows going, and
// because that walk includes nested children, controls inside child windows are listed too.
BOOL CALLBACK PrintControl(HWND control, LPARAM) {
  PrintFormat("%s\t%d\t%s\t", ClassNameOf(control).c_str(), GetDlgCtrlID(control),
              IsWindowVisible(control) ? (IsWindowEnabled(control) ? "enabled" : "disabled") : "hidden");
  PrintLine(TextOf(control));
  return TRUE;
}

// The handle is printed as "0x" and eight hex digits, the form WaitDialog accepts back. A scenario
// can then name this very dialog in later commands even when several dialogs share a caption.
int Dialog(int argc, char** argv) {
  HWND dialog = WaitDialog(argc > 0 ? argv[0] : "", ParseMs(argc, argv, 1, 10000));
  if (!dialog) return 1;
  PrintFormat("0x%08lx\t", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(dialog)));
  PrintLine(TextOf(dialog));
  EnumChildWindows(dialog, PrintControl, 0);
  return 0;
}

// Filled by CollectControl over one EnumChildWindows pass: found keeps the first matching control,
// and texts holds every matching text joined by "\n".
struct ControlSearch {
  const char* className;
  bool needText;
  HWND found;
  std::string texts;
};

// Skips controls of another class, and empty ones when needText is set. Example: statics
// "Delete?", "" and "Sure?" with needText give found = the "Delete?" static and texts =
// "Delete?\nSure?".
BOOL CALLBACK CollectControl(HWND control, LPARAM context) {
  auto* search = reinterpret_cast<ControlSearch*>(context);
  if (ClassNameOf(control) != search->className) return TRUE;
  std::string text = TextOf(control);
  if (search->needText && text.empty()) return TRUE;
  if (!search->found) search->found = control;
  if (!search->texts.empty()) search->texts += "\n";
  search->texts += text;
  return TRUE;
}

// Posted, not sent, so the driver goes on at once even if the dialog's handler runs a nested modal
// loop or destroys the dialog. The message carries the button's id and BN_CLICKED, as the button
// itself would notify its dialog.
void PressButton(HWND dialog, HWND button) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The program's warning and question boxes: caption "Frimbola", one text.
int MessageBoxText(int argc, char** argv) {
  // press and keep are independent: with --keep the box stays open even when --press is also
  // given.
  const char* press = nullptr;
  const char* caption = "Frimbola";
  bool keep = false;
  int msIndex = -1;
  // Any argument that is not one of the options is taken as the wait time, and the last such
  // argument wins. An option given without its value also falls into that branch.
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--press") == 0 && i + 1 < argc) press = argv[++i];
    else if (std::strcmp(argv[i], "--keep") == 0) keep = true;
    else if (std::strcmp(argv[i], "--caption") == 0 && i + 1 < argc) caption = argv[++i];
    else msIndex = i;
  }
  DWORD ms = msIndex >= 0 ? ParseMs(argc, argv, msIndex, 10000) : 10000;
  HWND box = WaitDialog(caption, ms);
  if (!box) return 1;
  // needText drops static controls without text, so only message lines are printed, one per
  // static.
  ControlSearch statics{"Static", true, nullptr, {}};
  EnumChildWindows(box, CollectControl, reinterpret_cast<LPARAM>(&statics));
  PrintLine(statics.texts);
  if (keep) return 0;
  HWND button = nullptr;
  if (press) {
    long long id = 0;
    if (!ParseNumber(press, &id)) return Fail("not a button id: \"%s\"", press);
    button = GetDlgItem(box, static_cast<int>(id));
    if (!button) return Fail("the box has no button %lld", id);
  } else {
    // Without --press, the first Button child in enumeration order is pressed.
    ControlSearch buttons{"Button", false, nullptr, {}};
    EnumChildWindows(box, CollectControl, reinterpret_cast<LPARAM>(&buttons));
    button = buttons.found;
    if (!button) return Fail("the box has no button");
  }
  PressButton(box, button);
  return 0;
}

// The button id is checked before the wait, so a usage error is reported at once rather than after
// the timeout.
int DialogPress(int argc, char** argv) {
  long long id = 0;
  if (argc < 2 || !ParseNumber(argv[1], &id)) return Fail("dialog-press needs CAPTION|0xHWND BUTTONID");
  HWND dialog = WaitDialog(argv[0], ParseMs(argc, argv, 2, 10000));
  if (!dialog) return 1;
  HWND button = GetDlgItem(dialog, static_cast<int>(id));
  if (!button) return Fail("the dialog has no control %lld", id);
  PressButton(dialog, button);
  return 0;
}

// A key posted to the dialog reaches IsDialogMessage in its loop as if typed (Esc
// cancels, Enter presses the default button), without needing the keyboard focus.
int DialogKey(int argc, char** argv) {
  if (argc < 2) return Fail("dialog-key needs CAPTION|0xHWND KEY (ESC, RETURN or a virtual-key code)");
  long long key = 0;
  // ESC and RETURN are matched case-sensitively; any other text must parse as a number, which is
  // used as the virtual-key code.
  if (std::strcmp(argv[1], "ESC") == 0) key = VK_ESCAPE;
  else if (std::strcmp(argv[1], "RETURN") == 0) key = VK_RETURN;
  else if (!ParseNumber(argv[1], &key)) return Fail("not a key: \"%s\"", argv[1]);
  HWND dialog = WaitDialog(argv[0], ParseMs(argc, argv, 2, 10000));
  if (!dialog) return 1;
  // The lParam follows the keystroke layout: repeat count 1 in the low word and the scan code from
  // bit 16. The key-up adds 0xC0000000, which sets bit 30 (key was down) and bit 31 (key
  // released). Example: scan 0x1C gives lParam 0x001C0001 for the key-down and 0xC01C0001 for the
  // key-up.
  UINT scan = MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
  PostMessageA(dialog, WM_KEYDOWN, static_cast<WPARAM>(key), 1 | (scan << 16));
  PostMessageA(dialog, WM_KEYUP, static_cast<WPARAM>(key), 1 | (scan << 16) | 0xC0000000u);
  return 0;
}

// Inverts FindDialog for WaitFor, which stops only on a non-null result. While the dialog is open
// it gives null; once the dialog is gone it gives the desktop window, used only as a non-null
// marker.
HWND NoDialog(const void* context) { return FindDialog(context) ? nullptr : GetDesktopWindow(); }

int DialogGone(int argc, char** argv) {
  if (argc < 1) return Fail("dialog-gone needs a caption");
  // An empty caption becomes null, so "" waits until no visible dialog of any caption remains.
  DialogQuery query{argv[0][0] ? argv[0] : nullptr};
  DWORD ms = ParseMs(argc, argv, 1, 10000);
  if (!WaitFor(ms, NoDialog, &query)) return Fail("dialog \"%s\" still open after %lu ms", Utf8FromAnsi(argv[0]).c_str(), ms);
  return 0;
}


// A control of the dialog named by the first two arguments (CAPTION|0xHWND, ID).
HWND DialogControl(int argc, char** argv, const char* usage) {
  // Serves the control commands, which take no MS argument, so the dialog wait here is always
  // 10000 ms.
  long long id = 0;
  // The comma expression prints the usage and still yields null from a function that returns HWND.
  if (argc < 2 || !ParseNumber(argv[1], &id)) return Fail("%s", usage), nullptr;
  HWND dialog = WaitDialog(argv[0], 10000);
  if (!dialog) return nullptr;
  HWND control = GetDlgItem(dialog, static_cast<int>(id));
  if (!control) Fail("the dialog has no control %lld", id);
  return control;
}

// The text goes in as a person's typing would (wide, from the driver's code page),
// and the dialog gets the box's change notice.
int ControlSet(int argc, char** argv) {
  HWND control = DialogControl(argc, argv, "control-set needs CAPTION|0xHWND ID TEXT");
  if (!control || argc < 3) return 1;
  // One wide character per ANSI byte, plus the terminator, is always enough, because the
  // conversion never yields more UTF-16 units than input bytes.
  std::vector<wchar_t> text(std::strlen(argv[2]) + 1);
  MultiByteToWideChar(CP_ACP, 0, argv[2], -1, text.data(), static_cast<int>(text.size()));
  DWORD_PTR result = 0;
  // SMTO_ABORTIFHUNG with a 5000 ms cap keeps a hung program from blocking the driver. The outcome
  // is not checked, so the command ends with 0 once the control was found.
  SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &result);
  return 0;
}

int ControlHandle(int argc, char** argv) {
  HWND control = DialogControl(argc, argv, "control-handle needs CAPTION|0xHWND ID");
  if (!control) return 1;
  PrintFormat("0x%08lx\n", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(control)));
  return 0;
}

int ControlCheck(int argc, char** argv) {
  HWND control = DialogControl(argc, argv, "control-check needs CAPTION|0xHWND ID 0|1");
  if (!control || argc < 3) return 1;
  // Only the argument "1" checks the box; any other value clears it.
  SendMessageA(control, BM_SETCHECK, std::strcmp(argv[2], "1") == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  return 0;
}

int ControlSelect(int argc, char** argv) {
  long long index = 0;
  HWND control = DialogControl(argc, argv, "control-select needs CAPTION|0xHWND ID INDEX");
  if (!control || argc < 3 || !ParseNumber(argv[2], &index)) return 1;
  // CB_SETCURSEL sends the dialog no notice, unlike list-choose. An index of -1 clears the
  // selection, and an index past the end leaves nothing selected.
  SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return 0;
}

// A drop-down list's items, one a line.
int ListItems(int argc, char** argv) {
  HWND control = DialogControl(argc, argv, "list-items needs CAPTION|0xHWND ID");
  if (!control) return 1;
  // Each item is read wide into a 256-character buffer. An item of 256 or more characters is not
  // read and prints as an empty line, so the output still has one line per item.
  const LRESULT count = SendMessageW(control, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t item[256] = L"";
    if (SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 256) {
      SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
    }
    PrintLine(Utf8FromWide(item));
  }
  return 0;
}

// Chooses a drop-down list's item by its text as a person's click would: the list
// selects it and its dialog hears of the change.
int ListChoose(int argc, char** argv) {
  HWND control = DialogControl(argc, argv, "list-choose needs CAPTION|0xHWND ID TEXT");
  if (!control || argc < 3) return 1;
  std::vector<wchar_t> text(std::strlen(argv[2]) + 1);
  MultiByteToWideChar(CP_ACP, 0, argv[2], -1, text.data(), static_cast<int>(text.size()));
  // A start index of -1 searches the whole list from the top. CB_FINDSTRINGEXACT ignores case, so
  // the first item that is equal in any case is chosen.
  const LRESULT index = SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.data()));
  if (index == CB_ERR) return Fail("the list has no item \"%s\"", Utf8FromAnsi(argv[2]).c_str());
  SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // CB_SETCURSEL alone sends no notice, so the CBN_SELCHANGE a click would produce is sent to the
  // list's parent, with the list's id and handle. Because it is sent, not posted, the dialog has
  // handled it by the time the command returns.
  SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(control));
  return 0;
}

// What each control holds: an edit box its text, a check box 0 or 1, a list the
// index of its selection (-1: none).
BOOL CALLBACK PrintValue(HWND control, LPARAM) {
  const int id = GetDlgCtrlID(control);
  const std::string className = ClassNameOf(control);
  // BS_TYPEMASK leaves only the button type, so push buttons, radio buttons and three-state boxes
  // print nothing. Any check state other than BST_CHECKED prints 0.
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  if (className == "Edit") {
    PrintLine(std::to_string(id) + "\t" + TextOf(control));
  } else if (className == "ComboBox") {
    // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected.
    PrintFormat("%d\t%ld\n", id, static_cast<long>(SendMessageA(control, CB_GETCURSEL, 0, 0)));
  } else if (className == "Button" && ((style & BS_TYPEMASK) == BS_AUTOCHECKBOX || (style & BS_TYPEMASK) == BS_CHECKBOX)) {
    PrintFormat("%d\t%d\n", id, SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
  }
  return TRUE;
}

int DialogValues(int argc, char** argv) {
  HWND dialog = WaitDialog(argc > 0 ? argv[0] : "", ParseMs(argc, argv, 1, 10000));
  if (!dialog) return 1;
  EnumChildWindows(dialog, PrintValue, 0);
  return 0;
}

// The dialog's controls as the dialog itself knows them (dialog_probe.h).
int DialogLayout(int argc, char** argv) {
  HWND dialog = WaitDialog(argc > 0 ? argv[0] : "", ParseMs(argc, argv, 1, 10000));
  if (!dialog) return 1;
  // The probe's WH_CALLWNDPROC hook goes into the dialog's thread for one registered message, and
  // the answer comes back through a named shared-memory block. A failure at any step leaves status
  // 1, and the cleanup at the end releases whatever was acquired.
  HMODULE probe = LoadProbe();
  auto hook = probe ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(probe, FRIMBOLA_DIALOG_PROBE_HOOK)))
                    : nullptr;
  // The mapping is backed by the paging file and created by name, so another process that opens
  // the same name shares the block.
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DialogProbeBlock),
                                      FRIMBOLA_DIALOG_PROBE_BLOCK);
  auto* block = mapping ? static_cast<DialogProbeBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(DialogProbeBlock)))
                        : nullptr;
  int status = 1;
  if (!hook || !block) {
    Fail("probe set-up failed (%lu)", GetLastError());
  } else if (HHOOK installed = SetWindowsHookExA(WH_CALLWNDPROC, hook, probe, GetWindowThreadProcessId(dialog, nullptr))) {
    // ready is cleared before the message, so only a value written during this exchange reads as
    // 1.
    block->ready = 0;
    DWORD_PTR result = 0;
    // Because the message is registered by name, its id matches whatever the same name gives in
    // the program's process. The send returns after the dialog's procedure has run, or after 5000
    // ms if the program hangs.
    SendMessageTimeoutA(dialog, RegisterWindowMessageA(FRIMBOLA_DIALOG_PROBE_MESSAGE), 0, 0, SMTO_ABORTIFHUNG, 5000,
                        &result);
    // The hook is removed right after the one message, so it is in place only for this exchange.
    UnhookWindowsHookEx(installed);
    if (block->ready == 1) {
      // The block's text is written raw, length bytes, with no newline added.
      std::fwrite(block->text, 1, block->length, stdout);
      std::fflush(stdout);
      status = 0;
    } else {
      Fail("the probe did not answer from the dialog's process");
    }
  } else {
    Fail("SetWindowsHookEx failed (%lu)", GetLastError());
  }
  // Resources are released in reverse order of acquisition. Each is checked first, since any step
  // may have failed.
  if (block) UnmapViewOfFile(block);
  if (mapping) CloseHandle(mapping);
  if (probe) FreeLibrary(probe);
  return status;
}

// Context for MatchOwned: owner is the dialog to match, and found is the first match or null.
struct OwnedQuery {
  HWND owner;
  HWND found;
};

// A visible top-level window owned by the dialog matches. Returning FALSE ends EnumWindows at the
// first match, which in its z-order walk is the highest such window.
BOOL CALLBACK MatchOwned(HWND window, LPARAM context) {
  auto* query = reinterpret_cast<OwnedQuery*>(context);
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != query->owner) return TRUE;
  query->found = window;
  return FALSE;
}

HWND FindOwned(const void* context) {
  // The context is the address of the owner handle, as OwnedWindow passes &owner.
  OwnedQuery query{*static_cast<const HWND*>(context), nullptr};
  EnumWindows(MatchOwned, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// A window a dialog opened for itself (a chooser, a browser, a message box).
int OwnedWindow(int argc, char** argv) {
  if (argc < 1) return Fail("owned-window needs CAPTION|0xHWND of the owner");
  // The owner dialog is waited for a fixed 10000 ms; MS bounds only the wait for the owned window.
  HWND owner = WaitDialog(argv[0], 10000);
  if (!owner) return 1;
  HWND window = WaitFor(ParseMs(argc, argv, 1, 10000), FindOwned, &owner);
  if (!window) return Fail("no window of the dialog's own opened");
  PrintFormat("0x%08lx\t%s\t", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)), ClassNameOf(window).c_str());
  PrintLine(TextOf(window));
  return 0;
}

// The size a hint window takes for the text (its lines split at "\n") in the hint
// font of that height: the widest and the tallest line, a margin of 3 on every side.
int HintSize(int argc, char** argv) {
  if (argc < 1) return Fail("hint-size needs TEXT [FONT-HEIGHT]");
  // The font height defaults to 12 and goes into lfHeight unchanged.
  long long height = 12;
  if (argc > 1 && !ParseNumber(argv[1], &height)) return Fail("not a height: \"%s\"", argv[1]);
  LOGFONTW logFont = {};
  logFont.lfHeight = static_cast<LONG>(height);
  logFont.lfCharSet = SHIFTJIS_CHARSET;
  logFont.lfOutPrecision = OUT_TT_PRECIS;
  logFont.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
  MultiByteToWideChar(932, 0, "ＭＳ Ｐゴシック", -1, logFont.lfFaceName, LF_FACESIZE);  // the driver's literals are CP932
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontIndirectW(&logFont);
  // The font is selected into the screen's device context only for measuring. It is put back
  // before being deleted, because a font still selected must not be deleted.
  HGDIOBJ previous = SelectObject(screen, font);
  std::vector<wchar_t> wide(std::strlen(argv[0]) + 1);
  MultiByteToWideChar(CP_ACP, 0, argv[0], -1, wide.data(), static_cast<int>(wide.size()));
  int lines = 0, widest = 0, tallest = 0;
  // Each pass measures one line, up to "\n" or the end. Empty lines count toward the height but
  // add no width. A trailing "\n" adds no line, because start then points at the terminator and
  // the loop ends.
  for (const wchar_t* start = wide.data(); *start;) {
    const wchar_t* end = start;
    while (*end && *end != L'\n') ++end;
    ++lines;
    SIZE size;
    if (end > start && GetTextExtentPoint32W(screen, start, static_cast<int>(end - start), &size)) {
      if (size.cx > widest) widest = size.cx;
      if (size.cy > tallest) tallest = size.cy;
    }
    start = *end ? end + 1 : end;
  }
  SelectObject(screen, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  PrintFormat("%d\t%d\n", widest + 6, tallest * lines + 6);
  return 0;
}

// The control panel: the visible tool-window dialog that the main window owns.
HWND FindPanel(const void*) {
  // The main window is found by class "FrimBola"; without it no panel can exist.
  HWND mainWindow = FindWindowA("FrimBola", nullptr);
  if (!mainWindow) return nullptr;
  // FindWindowExA with a null parent and the previous match walks the top-level dialogs one by
  // one. The first that is visible, owned by the main window and marked WS_EX_TOOLWINDOW is the
  // panel.
  for (HWND window = nullptr; (window = FindWindowExA(nullptr, window, "#32770", nullptr)) != nullptr;) {
    if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == mainWindow &&
        (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
      return window;
    }
  }
  return nullptr;
}

// Same inversion as NoDialog: the desktop window marks "no panel", so WaitFor ends once the panel
// is gone.
HWND NoPanel(const void*) { return FindPanel(nullptr) ? nullptr : GetDesktopWindow(); }

int Panel(int argc, char** argv) {
  // MS is the first argument here, since the panel is found without a caption.
  HWND panel = WaitFor(ParseMs(argc, argv, 0, 10000), FindPanel, nullptr);
  if (!panel) return Fail("no control panel");
  PrintFormat("0x%08lx\t", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(panel)));
  PrintLine(TextOf(panel));
  return 0;
}

int PanelGone(int argc, char** argv) {
  if (!WaitFor(ParseMs(argc, argv, 0, 10000), NoPanel, nullptr)) return Fail("the control panel is still open");
  return 0;
}

// Each entry gives the name, the help text and the function. Every function in this table that
// reads an MS argument defaults it to 10000.
const DriverCommand kCommands[] = {
    {"panel", "[MS]   prints \"HWND<TAB>CAPTION\" of the control panel once it is open", Panel},
    {"panel-gone", "[MS]   waits until no control panel is open", PanelGone},
    {"dialog", "[CAPTION|\"\"|0xHWND] [MS]   prints the handle and caption, then \"CLASS<TAB>ID<TAB>STATE<TAB>TEXT\" per control", Dialog},
    {"message-box-text", "[MS] [--press BUTTONID | --keep] [--caption CAPTION]   prints the text of the \"Frimbola\" box (or CAPTION's), "
                         "then presses a button (the first one)", MessageBoxText},
    {"dialog-press", "CAPTION|0xHWND BUTTONID [MS]", DialogPress},
    {"dialog-key", "CAPTION|0xHWND ESC|RETURN|VK [MS]", DialogKey},
    {"dialog-gone", "CAPTION [MS]", DialogGone},
    {"dialog-layout", "[CAPTION|\"\"|0xHWND] [MS]   prints \"ID<TAB>CLASS<TAB>STYLE<TAB>EXSTYLE<TAB>X,Y,W,H<TAB>TEXT\" "
                      "per control in tab order, in dialog units, read inside the program", DialogLayout},
    {"dialog-values", "[CAPTION|\"\"|0xHWND] [MS]   prints \"ID<TAB>VALUE\": edit texts, check boxes 0/1, list selections",
     DialogValues},
    {"control-handle", "CAPTION|0xHWND ID   prints the control's window handle", ControlHandle},
    {"control-set", "CAPTION|0xHWND ID TEXT   sets an edit box's text", ControlSet},
    {"control-check", "CAPTION|0xHWND ID 0|1   checks or clears a check box", ControlCheck},
    {"control-select", "CAPTION|0xHWND ID INDEX   selects a drop-down list's item", ControlSelect},
    {"list-items", "CAPTION|0xHWND ID   prints a drop-down list's items", ListItems},
    {"list-choose", "CAPTION|0xHWND ID TEXT   chooses a drop-down list's item as a click would", ListChoose},
    {"owned-window", "CAPTION|0xHWND [MS]   prints \"HWND<TAB>CLASS<TAB>TITLE\" of a window the dialog opened", OwnedWindow},
    {"hint-size", "TEXT [FONT-HEIGHT]   prints \"W<TAB>H\" of the hint window for the text (lines at \\n)", HintSize},
};

}  // namespace

// Hands the table out as a span; the array has static storage, so the span stays valid for the
// whole run.
std::span<const DriverCommand> DialogCommands() { return kCommands; }
