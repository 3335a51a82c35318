# The settings dialog's tool hints. The pointer resting on a control opens a
# "QZ ToolHint" window after the hover delay (1.2 s, in steps of the 100 ms timer),
# sized for that control's text, centred below the control; moving onto another
# control replaces it at once; a mouse button removes it. Near the bottom of the
# screen it opens above the control, at the right edge it is pushed left. A 4-byte
# registry value changes only the font height, "hints off" shows none, and none
# appears over another window that covers the control.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"

dialog="Frimbola 設定"
prefix_text="出力する画像ファイル名の先頭の文字を入力します"
counter_text=$'出力する画像ファイル名の数字を入力します\n既存のファイル名と重複する場合があることを注意してください'
ok_text="設定した内容を有効にします"
folder_text="デフォルトの出力フォルダを選択します"

open_dialog_at() {  # X Y: the dialog opens centred on the pointer, kept on the screen
  drv pointer "$1" "$2"
  drv post FrimBola WM_OPENSETTINGS
  drv dialog "$dialog" 10000 >/dev/null
}
close_dialog() {
  drv dialog-key "$dialog" ESC
  drv dialog-gone "$dialog"
}
control_rect() { drv window-rect "$(drv control-handle "$dialog" "$1")"; }
rest_on() {  # ID: the pointer to the control's centre
  local left top right bottom
  read -r left top right bottom <<<"$(control_rect "$1")"
  drv pointer $(((left + right) / 2)) $(((top + bottom) / 2))
}
hint_rect() { drv window-rect "QZ ToolHint" 2>/dev/null; }
wait_hint() {  # MS: the hint's rectangle once it is there
  local waited=0
  until hint_rect; do
    [ "$waited" -lt "$(($1 / 100))" ] || return 1
    sleep 0.1
    waited=$((waited + 1))
  done
}
check_hint_size() {  # WHAT TEXT [FONT-HEIGHT]: its size for the text, and on top where it is
  local left top right bottom width height
  read -r left top right bottom <<<"$(hint_rect)" || fail "$1: no hint"
  read -r width height <<<"$(drv hint-size "$2" ${3:-})"
  check_eq "$1: the hint's size" "$width $height" "$((right - left)) $((bottom - top))"
  check_eq "$1: the window seen at the hint's centre" "QZ ToolHint" \
    "$(drv window-at $(((left + right) / 2)) $(((top + bottom) / 2)) | cut -f 2)"
}

start_program
wait_main >/dev/null

say "resting on a control: the hint after the hover delay, below the control"
open_dialog_at 640 480
rest_on 1008
start=$(date +%s%N)
sleep 0.8
hint_rect >/dev/null && fail "a hint opened before the hover delay"
wait_hint 2500 >/dev/null || fail "no hint within 2.5 s of rest"
waited_ms=$((($(date +%s%N) - start) / 1000000))
[ "$waited_ms" -ge 1200 ] || fail "the hint opened after $waited_ms ms, before the hover delay"
check_hint_size "the prefix box" "$prefix_text"
read -r c_left c_top c_right c_bottom <<<"$(control_rect 1008)"
read -r h_left h_top h_right h_bottom <<<"$(hint_rect)"
half=$(((c_bottom - c_top) / 2))
check_eq "the hint's place: centred, below by the gap" \
  "$((c_left + (c_right - c_left) / 2 - (h_right - h_left) / 2)) $((c_top + half + half + 6))" "$h_left $h_top"
screenshot settings-hint

say "onto another control: replaced at once"
rest_on 1007
read -r counter_width counter_height <<<"$(drv hint-size "$counter_text")"
for _ in $(seq 8); do
  read -r h_left h_top h_right h_bottom <<<"$(hint_rect)" || true
  [ "$((h_right - h_left)) $((h_bottom - h_top))" = "$counter_width $counter_height" ] && break
  sleep 0.1
done
check_hint_size "the counter box, within 0.8 s" "$counter_text"

say "a mouse button removes it"
read -r c_left c_top c_right c_bottom <<<"$(control_rect 1007)"
drv click $(((c_left + c_right) / 2)) $(((c_top + c_bottom) / 2)) --hold 400
sleep 0.2
hint_rect >/dev/null && fail "the hint stayed after a click"
close_dialog

say "near the bottom of the screen: above the control; at the right edge: pushed left"
open_dialog_at 1279 1023
rest_on 1
wait_hint 2500 >/dev/null || fail "no hint for OK"
check_hint_size "OK" "$ok_text"
read -r c_left c_top c_right c_bottom <<<"$(control_rect 1)"
read -r h_left h_top h_right h_bottom <<<"$(hint_rect)"
half=$(((c_bottom - c_top) / 2))
check_eq "the hint above OK" "$((c_top + half - (half + 6) - (h_bottom - h_top)))" "$h_top"
rest_on 1006
sleep 0.3
wait_hint 2500 >/dev/null || fail "no hint for the folder button"
check_hint_size "the folder button" "$folder_text"
read -r h_left h_top h_right h_bottom <<<"$(hint_rect)"
check_eq "the hint's right edge at the screen's" 1280 "$h_right"
close_dialog

say "over another window that covers the control: none"
open_dialog_at 640 480
read -r c_left c_top c_right c_bottom <<<"$(control_rect 1023)"
start_player cover gom 120 40 "$c_left" "$((c_top - 10))"
drv pointer $((c_left + 20)) $(((c_top + c_bottom) / 2))
sleep 2.5
hint_rect >/dev/null && fail "a hint opened over the covering window"
stop_player cover
close_dialog
stop_program

say "a 4-byte registry value: the font height alone"
timeout 60 wine reg add 'HKCU\Software\Drennic' /v ToolHintInfo /t REG_BINARY /d 10000000 /f >/dev/null 2>&1
start_program
wait_main >/dev/null
open_dialog_at 640 480
rest_on 1008
wait_hint 2500 >/dev/null || fail "no hint with the 4-byte value"
check_hint_size "the prefix box at height 16" "$prefix_text" 16
close_dialog
stop_program

say "hints off"
# 12, 3, 6, black, 0xFFFF8080, black, 1200 ms, off
timeout 60 wine reg add 'HKCU\Software\Drennic' /v ToolHintInfo /t REG_BINARY \
  /d 0c0000000300000006000000000000008080ffff00000000b004000001000000 /f >/dev/null 2>&1
start_program
wait_main >/dev/null
open_dialog_at 640 480
rest_on 1008
sleep 2.5
hint_rect >/dev/null && fail "a hint opened with hints off"
close_dialog
stop_program
echo ok
