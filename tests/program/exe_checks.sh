#!/usr/bin/env bash
# exe_checks.sh EXE [QV_EXE]: checks the built frimbola.exe (and qv.exe, the
# region-selection companion, when given) as files, without running them.
#   - a 32-bit GUI program for i386 that may use more than 2 GiB (256 large frames do);
#   - it imports only DLLs that every Windows has, so the single file runs anywhere
#     (no libstdc++, libgcc, libwinpthread or libjpeg DLL left to ship);
#   - its resources: the icons, the two dialogs that come from this folder's
#     resource script, the version block, the manifest and the default credit template.
# Prints every failure, then exits 1 if there was one.
set -euo pipefail

exe=${1:?usage: exe_checks.sh EXE [QV_EXE]}
qv_exe=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
pe() { python3 "$here/pe_resources.py" "$@"; }

failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }
pass() { printf 'ok:   %s\n' "$*"; }

headers=$("$objdump" -p "$exe")
file_header=$("$objdump" -f "$exe")

# --- Headers.
grep -q 'file format pei-i386' <<<"$file_header" && grep -q 'architecture: i386' <<<"$file_header" \
  && pass 'PE32 for i386' || fail "not an i386 PE file: $(head -3 <<<"$file_header" | tr '\n' ' ')"
grep -Eq '^Magic[[:space:]]+010b' <<<"$headers" && pass 'optional header is PE32' \
  || fail 'optional header is not PE32 (magic 010b)'
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" && pass 'subsystem Windows GUI' \
  || fail "subsystem is not Windows GUI (2): $(grep -E '^Subsystem' <<<"$headers")"
characteristics=$(awk '/^Characteristics/ { print $2; exit }' <<<"$headers")
if [ -n "$characteristics" ] && (( characteristics & 0x20 )); then
  pass 'large address aware'
else
  fail "IMAGE_FILE_LARGE_ADDRESS_AWARE (0x20) not set: characteristics ${characteristics:-missing}"
fi

# --- Imports: Windows' own DLLs only. msvcrt is the system's C runtime, which every
# Windows has; the versioned runtimes and the universal CRT's forwarders are not allowed.
allowed=' kernel32.dll user32.dll gdi32.dll shell32.dll shlwapi.dll ole32.dll comctl32.dll comdlg32.dll advapi32.dll msvcrt.dll '
dlls=$(awk -F': ' '/DLL Name:/ { print $2 }' <<<"$headers")
[ -n "$dlls" ] || fail 'no imported DLLs found (objdump output changed?)'
foreign=0
while read -r dll; do
  [ -n "$dll" ] || continue
  lower=${dll,,}
  if [[ $allowed != *" $lower "* ]]; then
    fail "imports $dll, which is not one of Windows' own DLLs"
    foreign=1
  fi
done <<<"$dlls"
[ "$foreign" -eq 1 ] || pass "imports only system DLLs: $(tr '\n' ' ' <<<"$dlls")"

# --- Resources.
for id in 101 102 103 104 105 106 107 108 109; do
  if ! images=$(pe icongroup "$exe" "$id" 2>&1); then
    fail "icon group $id: $images"
  elif grep -qx '16x16 32' <<<"$images" && grep -qx '32x32 32' <<<"$images"; then
    pass "icon group $id with 16x16 and 32x32 images of 32 bits"
  else
    fail "icon group $id lacks a 16x16 or 32x32 image of 32 bits: $(tr '\n' ' ' <<<"$images")"
  fi
done

# Dialog templates as the program's code expects them, down to the control positions.
check_dialog() {
  local id=$1 expected=$2 actual
  if ! actual=$(pe dialog "$exe" "$id" 2>&1); then
    fail "dialog $id: $actual"
  elif [ "$actual" = "$expected" ]; then
    pass "dialog $id"
  else
    fail "dialog $id differs:"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed 's/^/      /' || true
  fi
}
# The tray menu's anchor: WS_POPUP | WS_VISIBLE | DS_SETFOREGROUND, WS_EX_TRANSPARENT, 8x9.
check_dialog 107 "style 0x90000200 exstyle 0x20
size 0,0,8,9
caption "
# The about box: WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT.
check_dialog 155 "style 0x80c800c0 exstyle 0x0
size 0,0,253,137
caption 『Frimbola』について
font 8 MS Shell Dlg
control -1 Static 7,7,21,20 style 0x50000003 exstyle 0x0 text #101
control -1 Static 38,10,104,8 style 0x50020000 exstyle 0x0 text Frimbola - アニメGIF作成プログラム
control -1 Static 16,43,47,8 style 0x50020000 exstyle 0x0 text バージョン番号
control -1 Static 69,42,24,12 style 0x50020002 exstyle 0x0 text 1.01
control 2 Button 196,116,50,14 style 0x50010000 exstyle 0x0 text 閉じる"
# The settings dialog: WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, no system
# menu. Numeric boxes ES_NUMBER | ES_RIGHT, automatic check boxes, drop-down lists,
# the owner-drawn swatch, icon buttons, and the two black frames last, behind the
# check boxes that head them; every position as the layout gives it.
check_dialog 102 "style 0x80c000c0 exstyle 0x0
size 0,0,237,291
caption Frimbola 設定
font 9 ＭＳ Ｐゴシック
control -1 Static 7,11,40,8 style 0x50020000 exstyle 0x0 text 出力フォルダ
control 1000 Edit 49,9,166,12 style 0x50810080 exstyle 0x0 text 
control 1006 Button 219,8,13,14 style 0x50010040 exstyle 0x0 text 
control -1 Static 7,26,40,8 style 0x50020000 exstyle 0x0 text プレフィックス
control 1008 Edit 49,24,20,12 style 0x50810080 exstyle 0x0 text 
control -1 Static 73,26,42,8 style 0x50020000 exstyle 0x0 text カウント値
control 1007 Edit 119,24,32,12 style 0x50812082 exstyle 0x0 text 
control -1 Static 155,26,34,8 style 0x50020000 exstyle 0x0 text Jpeg品質
control 1011 Edit 191,24,20,12 style 0x50812082 exstyle 0x0 text 
control -1 Static 7,40,40,8 style 0x50020000 exstyle 0x0 text タイマー値
control 1001 Edit 49,38,20,12 style 0x50812082 exstyle 0x0 text 
control -1 Static 73,40,70,8 style 0x50020000 exstyle 0x0 text 0.01秒(10mS)単位
control -1 Static 7,54,40,8 style 0x50020000 exstyle 0x0 text ホットキー
control 1002 Edit 49,52,24,12 style 0x50810080 exstyle 0x0 text 
control 1003 Button 78,53,26,10 style 0x50010003 exstyle 0x0 text Shift
control 1004 Button 106,53,23,10 style 0x50010003 exstyle 0x0 text Ctrl
control 1005 Button 134,53,21,10 style 0x50010003 exstyle 0x0 text Alt
control 1009 Button 161,52,60,14 style 0x50010000 exstyle 0x0 text ホットキーの検査
control -1 Static 7,70,40,8 style 0x50020000 exstyle 0x0 text サイズ変換
control 1017 ComboBox 50,68,60,80 style 0x50210003 exstyle 0x0 text 
control -1 Static 114,72,64,8 style 0x50020000 exstyle 0x0 text 一辺のピクセル数
control 1018 Edit 180,70,20,12 style 0x50812082 exstyle 0x0 text 
control 1013 Button 7,87,158,10 style 0x50010003 exstyle 0x0 text ホットキーで自動キャプチャーの開始/終了を行う
control 1010 Button 7,101,201,11 style 0x50010003 exstyle 0x0 text GOMプレーヤーのキャプチャーをキー操作をエミュレートして行う
control 1019 Button 7,115,67,10 style 0x50010003 exstyle 0x0 text スペースを詰める
control 1012 Button 10,130,71,10 style 0x50010003 exstyle 0x0 text アニメGIFを作成する
control -1 Static 18,145,28,8 style 0x50020000 exstyle 0x0 text 表示時間
control 1015 Edit 47,143,20,12 style 0x50812082 exstyle 0x0 text 
control -1 Static 70,145,66,8 style 0x50020000 exstyle 0x0 text 0.01秒(10mS)単位
control -1 Static 140,143,18,8 style 0x50020000 exstyle 0x0 text 色数
control 1014 ComboBox 160,141,48,102 style 0x50210003 exstyle 0x0 text 
control 1016 Button 18,158,171,10 style 0x50010003 exstyle 0x0 text 表示時間を自動キャプチャーのタイマー値に合わせる
control 1020 Button 18,171,78,10 style 0x50010003 exstyle 0x0 text Pindleに転送する
control 1021 Button 18,184,113,10 style 0x50010003 exstyle 0x0 text インディックスカラーを共通にする
control 1027 Button 18,198,132,10 style 0x50010003 exstyle 0x0 text モーションキャプチャーによる抽出を行う
control 1022 Button 10,218,89,10 style 0x50010003 exstyle 0x0 text クレジット画面を挿入する
control -1 Static 18,235,28,8 style 0x50020000 exstyle 0x0 text 表示時間
control 1024 Edit 47,233,20,12 style 0x50812082 exstyle 0x0 text 
control -1 Static 70,235,66,8 style 0x50020000 exstyle 0x0 text 0.01秒(10mS)単位
control -1 Static 137,233,36,8 style 0x50020000 exstyle 0x0 text テキスト色
control 1026 Button 175,231,24,14 style 0x5001000b exstyle 0x0 text 
control -1 Static 12,250,34,8 style 0x50020000 exstyle 0x0 text フォント名
control 1023 Edit 47,248,166,12 style 0x50810080 exstyle 0x0 text 
control 1025 Button 216,247,13,14 style 0x50010040 exstyle 0x0 text 
control 1 Button 121,269,50,14 style 0x50010001 exstyle 0x0 text OK
control 2 Button 180,269,50,14 style 0x50010000 exstyle 0x0 text キャンセル
control -1 Static 6,134,225,80 style 0x54000007 exstyle 0x0 text 
control -1 Static 6,222,225,43 style 0x54000007 exstyle 0x0 text "
# The control panel: WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
# DS_SETFONT, a tool window; five icon buttons in a row, and in 108 the title box above.
panel_buttons() {  # TOP
  local id x width
  for id in 1006:0:20 1007:23:20 1008:46:20 1009:69:20 1010:92:14; do
    IFS=: read -r id x width <<<"$id"
    printf 'control %s Button %s,%s,%s,14 style 0x50010040 exstyle 0x0 text \n' "$id" "$x" "$1" "$width"
  done
}
panel_head="style 0x90c800c0 exstyle 0x80"
check_dialog 101 "$panel_head
size 0,0,106,14
caption Frimbola [アニメGIF]
font 8 MS Shell Dlg
$(panel_buttons 0)"
check_dialog 108 "$panel_head
size 0,0,106,28
caption Frimbola [アニメGIF]
font 8 MS Shell Dlg
$(panel_buttons 14)
control 1000 Edit 0,0,105,12 style 0x50810080 exstyle 0x0 text "

if ! versions=$(pe version "$exe" 2>&1); then
  fail "version resource: $versions"
elif [ "$versions" = '1.0.1.0 1.0.1.0' ]; then
  pass 'file and product version 1.0.1.0'
else
  fail "file and product version are $versions, not 1.0.1.0"
fi

if ! manifest=$(pe get "$exe" 24 1 2>&1); then
  fail "manifest (RT_MANIFEST 1): $manifest"
else
  # The manifest's version is the version block's: both come from the build.
  for needed in 'level="asInvoker"' 'PerMonitor' 'Microsoft.Windows.Common-Controls' 'version="1.0.1.0"' \
    'processorArchitecture="x86"'; do
    grep -q -- "$needed" <<<"$manifest" && pass "manifest names $needed" \
      || fail "manifest lacks $needed"
  done
fi

# The default credit template (RCDATA 201), byte for byte the committed res/frame.gif.
if cmp -s <(pe get "$exe" 10 201 2>/dev/null) "$here/../../res/frame.gif"; then
  pass 'credit template RCDATA 201 is res/frame.gif'
else
  fail 'RCDATA 201 is missing or differs from res/frame.gif'
fi

# --- qv.exe: a program of its own with the same build rules: 32-bit GUI, system DLLs
# only, its icon, the project's version, and a manifest of its own that makes it per-
# monitor DPI aware (the overlay covers every monitor in physical pixels).
if [ -n "$qv_exe" ]; then
  qv_headers=$("$objdump" -p "$qv_exe")
  grep -q 'file format pei-i386' <<<"$("$objdump" -f "$qv_exe")" && pass 'qv.exe: PE32 for i386' \
    || fail 'qv.exe: not an i386 PE file'
  grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$qv_headers" && pass 'qv.exe: subsystem Windows GUI' \
    || fail "qv.exe: subsystem is not Windows GUI (2): $(grep -E '^Subsystem' <<<"$qv_headers")"
  qv_foreign=
  while read -r dll; do
    [ -n "$dll" ] || continue
    [[ $allowed == *" ${dll,,} "* ]] || qv_foreign+=" $dll"
  done < <(awk -F': ' '/DLL Name:/ { print $2 }' <<<"$qv_headers")
  [ -z "$qv_foreign" ] && pass 'qv.exe: imports only system DLLs' || fail "qv.exe imports$qv_foreign"
  images=$(pe icongroup "$qv_exe" 101 2>&1) || true
  grep -qx '16x16 32' <<<"$images" && grep -qx '32x32 32' <<<"$images" && pass 'qv.exe: icon group 101, 16x16 and 32x32' \
    || fail "qv.exe: icon group 101: $(tr '\n' ' ' <<<"$images")"
  qv_versions=$(pe version "$qv_exe" 2>&1) || true
  [ "$qv_versions" = '1.0.1.0 1.0.1.0' ] && pass 'qv.exe: version 1.0.1.0' || fail "qv.exe: version is $qv_versions"
  if ! qv_manifest=$(pe get "$qv_exe" 24 1 2>&1); then
    fail "qv.exe: manifest (RT_MANIFEST 1): $qv_manifest"
  else
    for needed in 'name="Qv"' 'level="asInvoker"' 'PerMonitorV2' 'Microsoft.Windows.Common-Controls' 'version="1.0.1.0"' \
      'processorArchitecture="x86"'; do
      grep -q -- "$needed" <<<"$qv_manifest" && pass "qv.exe: manifest names $needed" || fail "qv.exe: manifest lacks $needed"
    done
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed for $exe"
  exit 1
fi
echo "all checks passed for $exe"
