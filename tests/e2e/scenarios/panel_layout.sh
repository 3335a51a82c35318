# The control panel as made: GIF mode at the start opens panel 101 (108 with the
# credit screen), a topmost tool window in "MS Shell Dlg" 8 pt whose five icon buttons
# (and the title box of 108) have the ids, styles and places of the layout in dialog
# units. Its caption counts the frames once it has updated; the clear and build buttons
# wait for two frames. Its place: at the pointer the first time, then where it was
# closed, pulled onto the monitor when the stored rectangle is off it. The title box
# shows the saved credit title and saves its own at close; panel 101 leaves the saved
# one alone. Resting on a button shows its hint. Screenshots of both are kept.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"
source "$(dirname "$E2E_LIB")/gif_lib.sh"
source "$(dirname "$E2E_LIB")/panel_lib.sh"

buttons='1006 Button 0,0,20,14
1007 Button 23,0,20,14
1008 Button 46,0,20,14
1009 Button 69,0,20,14
1010 Button 92,0,14,14'
credit_layout='1006 Button 0,14,20,14
1007 Button 23,14,20,14
1008 Button 46,14,20,14
1009 Button 69,14,20,14
1010 Button 92,14,14,14
1000 Edit 0,0,105,12'

check_layout() {  # WHAT WIDTH,HEIGHT LAYOUT: the dialog's and its controls' form
  local read_layout dialog_line style exstyle
  read_layout=$(drv dialog-layout "$PANEL") || fail "$1: the layout could not be read"
  printf '%s\n' "$read_layout" >"$E2E_OUT/layout-$1.txt"
  dialog_line=$(printf '%s\n' "$read_layout" | sed -n 1p)
  check_eq "$1: size and font" "$2	MS Shell Dlg" "$(printf '%s\n' "$dialog_line" | cut -f 4,5 | sed 's/,-[0-9]*$//')"
  style=$(printf '%s\n' "$dialog_line" | cut -f 2)
  exstyle=$(printf '%s\n' "$dialog_line" | cut -f 3)
  # popup, visible, caption, system menu, modal frame; a topmost tool window
  for bit in 0x80000000 0x10000000 0x00C00000 0x00080000 0x80; do
    [ $((style & bit)) -eq $((bit)) ] || fail "$1: the panel's style $style lacks $bit"
  done
  [ $((exstyle & 0x88)) -eq $((0x88)) ] || fail "$1: the panel's extended style $exstyle is not a topmost tool window"
  check_eq "$1: controls" "$3" "$(printf '%s\n' "$read_layout" | sed 1d | awk -F '\t' '{ print $1, $2, $5 }')"
  local id
  for id in 1006 1007 1008 1009 1010; do
    style=$(printf '%s\n' "$read_layout" | awk -F '\t' -v id="$id" '$1 == id { print $3 }')
    [ $((style & 0x40)) -ne 0 ] || fail "$1: button $id is no icon button ($style)"
    # BM_GETIMAGE with IMAGE_ICON: the button shows an icon.
    [ "$(drv send "$(drv control-handle "$PANEL" "$id")" 0xF6 1 0)" != 0 ] || fail "$1: button $id has no icon"
  done
}

check_panel_rect() {  # WHAT LEFT TOP: where the panel stands, its size the panel's own
  local left top right bottom
  read -r left top right bottom <<<"$(drv window-rect "$PANEL")"
  check_eq "$1: the panel's place" "$2 $3" "$left $top"
  check_eq "$1: the panel's size" "$panel_size" "$((right - left)) $((bottom - top))"
}

close_panel() {
  drv post "$PANEL" WM_COMMAND 2
  drv panel-gone || fail "the panel did not close"
}

say "GIF mode at the start: panel 101 at the pointer"
drv pointer 300 300
set_options flags 2 credittitle "Kept title"
start_program
wait_main >/dev/null
wait_panel
wait_caption "Frimbola (0/256)"
check_layout panel-101 "106,14" "$buttons"
check_eq "the clear button without frames" disabled "$(control_state 1008)"
check_eq "the build button without frames" disabled "$(control_state 1009)"
check_eq "the one-frame button" enabled "$(control_state 1007)"
read -r left top right bottom <<<"$(drv window-rect "$PANEL")"
panel_size="$((right - left)) $((bottom - top))"
check_eq "the panel centred on the pointer" "300 300" "$(((left + right) / 2)) $(((top + bottom) / 2))"
screenshot panel-101

say "resting on a button: its hint"
hint=$'自動キャプチャー動作中であれば自動キャプチャーを停止します(X,1)\n自動キャプチャー停止中であれば1ショット録画します'
want_size=$(drv hint-size "$hint")
# shellcheck disable=SC2046  # the centre is two numbers
drv pointer $(button_centre 1007)
waited=0
while :; do
  if hint_rect=$(drv window-rect "QZ ToolHint" 2>/dev/null); then
    read -r h_left h_top h_right h_bottom <<<"$hint_rect"
    [ "$((h_right - h_left))	$((h_bottom - h_top))" = "$want_size" ] && break
  fi
  [ "$waited" -lt 40 ] || fail "no hint of the size of the button's text ($want_size) within 4 s of resting on it"
  sleep 0.1
  waited=$((waited + 1))
done
screenshot panel-hint
drv pointer 20 20

say "the rectangle is written at close; panel 101 leaves the saved title"
read -r left top right bottom <<<"$(drv window-rect "$PANEL")"
close_panel
check_eq "the stored rectangle" "$left,$top,$right,$bottom" "$(ini_value "$(settings_file)" window rect)"
check_eq "the saved title after panel 101" "Kept title" "$(ini_value "$(settings_file)" option credittitle)"

say "stored rectangles: where the panel opens"
# stored rectangle -> the panel's left and top; on the 1280 x 1024 screen
read -r width height <<<"$panel_size"
cases="100,200,300,230 100 200
5000,5000,5200,5030 $((1280 - width)) $((1024 - height))
-300,-200,-100,-170 0 0
1270,-50,1470,-20 $((1280 - width)) 0
-20,-20,5000,5000 0 0"
while read -r stored want_left want_top; do
  set_stored_rect "$stored"
  drv post FrimBola WM_OPENPANEL
  wait_panel
  check_panel_rect "stored $stored" "$want_left" "$want_top"
  close_panel
done <<<"$cases"
stop_program

say "with the credit screen: panel 108 with the saved title in its box"
set_options flags $((0x82))
set_stored_rect "400,300,600,330"
start_program
wait_main >/dev/null
wait_panel
wait_caption "Frimbola (0/256)"
check_layout panel-108 "106,28" "$credit_layout"
read -r left top right bottom <<<"$(drv window-rect "$PANEL")"
check_eq "panel 108's width" "${panel_size% *}" "$((right - left))"
[ "$((bottom - top))" -gt "${panel_size#* }" ] || fail "panel 108 is no higher than 101"
panel_size="$((right - left)) $((bottom - top))"
check_panel_rect "panel 108" 400 300
check_eq "the title box" "Kept title" "$(drv dialog-values "$PANEL" | awk -F '\t' '$1 == 1000 { print $2 }')"
screenshot panel-108
drv control-set "$PANEL" 1000 "New title"
close_panel
check_eq "the title saved by panel 108" "New title" "$(ini_value "$(settings_file)" option credittitle)"
stop_program
echo ok
