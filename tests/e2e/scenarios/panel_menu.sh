# The control panel's menu, opened by a real right click on the panel: its items;
# automatic capture pauses while it is open and goes on a full interval after it
# closed; a menu closed by a click outside it keeps another from opening at once.
# 出力フォルダを開く explores the output folder; 設定ボックスを開く closes the panel,
# opens the settings dialog and brings the panel back in the layout the credit flag
# then asks for; 『Frimbola』を終了する ends the program with its settings written.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"
source "$(dirname "$E2E_LIB")/gif_lib.sh"
source "$(dirname "$E2E_LIB")/panel_lib.sh"

menu_items='1	出力フォルダを開く
-
10	設定ボックスを開く
-
2	『Frimbola』を終了する
99	メニューを閉じる'
settings="Frimbola 設定"
interval=1500

open_menu() {  # the panel's menu by a right click on its one-frame button
  click_button 1007 right
  drv menu-wait 5000 --keep-open || fail "the panel's menu did not open"
}
menu_open() { drv menu-wait "${1:-100}" --keep-open >/dev/null 2>&1; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

drv pointer 900 200
set_options flags 2 intervaltimer "$interval"
start_program
wait_main >/dev/null
wait_panel
wait_caption "Frimbola (0/256)"
start_player gom gom 160 120 300 300

say "the menu's items"
check_eq "the panel's menu" "$menu_items" "$(open_menu)"
drv menu-close

say "during automatic capture: paused while the menu is open, a full interval after it"
panel_key Z
wait_panel_frames 1 5
frames=$(panel_frames)
open_menu >/dev/null
sleep $((interval * 2 / 1000)).5
check_eq "frames while the menu was open" "$frames" "$(panel_frames)"
drv menu-close
closed=$(now_ms)
wait_panel_frames $((frames + 1)) 5
after=$(($(now_ms) - closed))
# The caption is read every few hundred ms: the frame came about one interval after.
[ "$after" -ge $((interval - 300)) ] && [ "$after" -le $((interval + 1500)) ] ||
  fail "the first frame after the menu came after $after ms, not about $interval ms"
panel_key Z
wait_caption "Frimbola ($(panel_frames)/256)"

say "a menu closed by a click outside it: none at once, one a second later"
open_menu >/dev/null
start=$(now_ms)
drv click 100 900 --hold 1500 &
click_pid=$!
waited=0
while menu_open; do
  [ "$waited" -lt 50 ] || fail "the click outside did not close the menu"
  waited=$((waited + 1))
done
drv post "$PANEL" WM_CONTEXTMENU "$PANEL" -1
posted=$(($(now_ms) - start))
if [ "$posted" -lt 900 ]; then
  ! menu_open 600 || fail "a menu opened $posted ms after the one closed by the click"
else
  say "(not checked: the request came $posted ms after the click, too late on this machine)"
fi
wait "$click_pid"
sleep 1.1
drv post "$PANEL" WM_CONTEXTMENU "$PANEL" -1
menu_open 3000 || fail "no menu a second after the click"
drv menu-close

say "出力フォルダを開く explores the output folder"
open_menu >/dev/null
drv menu-choose 1 >/dev/null
drv wait-window ExplorerWClass Frimbola 20000 >/dev/null || fail "the output folder was not explored"
drv post ExplorerWClass WM_CLOSE

say "設定ボックスを開く: the panel closes, the settings open, and it comes back as 108, then 101"
for credit in 1 0; do
  open_menu >/dev/null
  drv menu-choose 10 >/dev/null
  drv dialog "$settings" 10000 >/dev/null || fail "the settings dialog did not open"
  drv panel-gone 2000 || fail "the panel stayed while the settings dialog is open"
  drv control-check "$settings" 1022 "$credit"
  drv dialog-press "$settings" 1
  drv dialog-gone "$settings"
  wait_panel
  if [ "$credit" = 1 ]; then
    check_eq "the title box after the credit screen was switched on" enabled "$(control_state 1000)"
  else
    check_eq "the title box after the credit screen was switched off" "" "$(control_state 1000)"
  fi
done

say "『Frimbola』を終了する ends the program with its settings written"
read -r left top right bottom <<<"$(drv window-rect "$PANEL")"
open_menu >/dev/null
drv menu-choose 2 >/dev/null
wait_program
check_eq "the program's exit code" 0 "$PROGRAM_EXIT"
check_eq "flags written at the end (the launcher list's bit set at the first start)" $((0x102)) "$(ini_value "$(settings_file)" option flags)"
check_eq "the panel's rectangle written" "$left,$top,$right,$bottom" "$(ini_value "$(settings_file)" window rect)"
stop_player gom
echo ok
