# The settings dialog opens by the tray menu's item, by "-define=" on the command line
# and by a hand-over asking for it, and automatic capture stops when it opens. As
# made, every control has the id, class, style and place (in dialog units) of the
# layout, in reading order, which is the keyboard's tab order; the dialog has no
# system menu and the font "ＭＳ Ｐゴシック" 9 pt. A screenshot of it is kept.
source "$E2E_LIB"

dialog="Frimbola 設定"
# id, class, x, y, width, height; a drop-down list's height is the system's.
layout='1000 Edit 49,9,166,12
1006 Button 219,8,13,14
1008 Edit 49,24,20,12
1007 Edit 119,24,32,12
1011 Edit 191,24,20,12
1001 Edit 49,38,20,12
1002 Edit 49,52,24,12
1003 Button 78,53,26,10
1004 Button 106,53,23,10
1005 Button 134,53,21,10
1009 Button 161,52,60,14
1017 ComboBox 50,68,60
1018 Edit 180,70,20,12
1013 Button 7,87,158,10
1010 Button 7,101,201,11
1019 Button 7,115,67,10
1012 Button 10,130,71,10
1015 Edit 47,143,20,12
1014 ComboBox 160,141,48
1016 Button 18,158,171,10
1020 Button 18,171,78,10
1021 Button 18,184,113,10
1027 Button 18,198,132,10
1022 Button 10,218,89,10
1024 Edit 47,233,20,12
1026 Button 175,231,24,14
1023 Edit 47,248,166,12
1025 Button 216,247,13,14
1 Button 121,269,50,14
2 Button 180,269,50,14'
labels=(出力フォルダ プレフィックス カウント値 Jpeg品質 タイマー値 "0.01秒(10mS)単位" ホットキー サイズ変換
  一辺のピクセル数 表示時間 色数 テキスト色 フォント名 "ホットキーの検査" OK キャンセル
  "ホットキーで自動キャプチャーの開始/終了を行う" "GOMプレーヤーのキャプチャーをキー操作をエミュレートして行う"
  "スペースを詰める" "アニメGIFを作成する" "表示時間を自動キャプチャーのタイマー値に合わせる" "Pindleに転送する"
  "インディックスカラーを共通にする" "モーションキャプチャーによる抽出を行う" "クレジット画面を挿入する")

# The value of a control's style as the layout prints it.
style_of() { printf '%s\n' "$layout_read" | awk -F '\t' -v id="$1" '$1 == id { print $3; exit }'; }
has_bits() { [ $(($(style_of "$1") & $2)) -eq $(($2)) ]; }
handle_of() { drv control-handle "$dialog" "$1"; }

close_dialog() {
  drv dialog-key "$dialog" ESC
  drv dialog-gone "$dialog"
}

start_program
wait_main >/dev/null

say "the tray menu's item; automatic capture stops when it opens"
drv menu-choose 6 >/dev/null
check_contains "the menu while capturing" "7	自動キャプチャー" "$(drv tray-menu)"
drv pointer 640 480
drv menu-choose 10 >/dev/null
drv dialog "$dialog" 10000 >/dev/null
screenshot settings-dialog

say "the dialog as made"
layout_read=$(drv dialog-layout "$dialog")
dialog_line=$(printf '%s\n' "$layout_read" | grep '^dialog	')
[ $(($(cut -f 2 <<<"$dialog_line") & 0x80000)) -eq 0 ] || fail "the dialog has a system menu"
check_eq "the dialog's size, font and caption" "$(printf '237,291\tＭＳ Ｐゴシック,-12\t%s' "$dialog")" \
  "$(cut -f 4- <<<"$dialog_line")"
check_eq "controls in tab order, with their places" "$layout" \
  "$(printf '%s\n' "$layout_read" | awk -F '\t' '$1 != "dialog" && $1 != -1 {
      split($5, r, ","); place = $2 == "ComboBox" ? r[1] "," r[2] "," r[3] : $5; print $1 " " $2 " " place }')"
frames=$(printf '%s\n' "$layout_read" | tail -n 2)
check_eq "the two group frames come last" "6,134,225,80
6,222,225,43" "$(cut -f 5 <<<"$frames")"
while read -r frame_style; do
  # SS_BLACKFRAME, and WS_CLIPSIBLINGS: the check boxes heading them paint over them.
  [ $((frame_style & 0x1f)) -eq 7 ] && [ $((frame_style & 0x4000000)) -ne 0 ] || fail "a group frame's style is $frame_style"
done <<<"$(cut -f 3 <<<"$frames")"
for id in 1007 1011 1001 1018 1015 1024; do has_bits "$id" 0x2002 || fail "box $id is not numeric and right-aligned"; done
for id in 1000 1008 1002 1023; do has_bits "$id" 0x2000 && fail "box $id takes digits only"; done
for id in 1003 1004 1005 1013 1010 1019 1012 1016 1020 1021 1027 1022; do
  [ $(($(style_of "$id") & 0xf)) -eq 3 ] || fail "control $id is not an automatic check box"
done
[ $(($(style_of 1026) & 0xf)) -eq 11 ] || fail "the swatch is not owner-drawn"
[ $(($(style_of 1) & 0xf)) -eq 1 ] || fail "OK is not the default button"
for id in 1017 1014; do
  [ $(($(style_of "$id") & 3)) -eq 3 ] || fail "list $id is not a drop-down list"
  check_eq "extended keyboard interface of list $id" 1 "$(drv send "$(handle_of "$id")" 0x156)"  # CB_GETEXTENDEDUI
done
for id in 1006 1025; do
  has_bits "$id" 0x40 || fail "button $id shows no icon"
  [ "$(drv send "$(handle_of "$id")" 0xF6 1)" != 0 ] || fail "button $id has no icon"  # BM_GETIMAGE, IMAGE_ICON
done
for label in "${labels[@]}"; do check_contains "the dialog's texts" "	$label" "$layout_read"; done
close_dialog
check_contains "automatic capture stopped with the dialog" "6	自動キャプチャー[10000ms毎]>開始" "$(drv tray-menu)"

say "a hand-over that asks for the settings"
drv copydata FrimBola 1 'C:\windows' >/dev/null
drv dialog "$dialog" 10000 >/dev/null
close_dialog
stop_program

say "\"-define=\" on the command line"
start_program '"-define=C:\windows"'
wait_main >/dev/null
drv dialog "$dialog" 10000 >/dev/null
close_dialog
stop_program
check_eq "exit code" 0 "$PROGRAM_EXIT"
echo ok
