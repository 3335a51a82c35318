# Qv with Frimbola's own GIF panel: the panel registers with the running qv.exe when it
# opens, its region button brings up Qv's selection, a click on a window there marks
# the window's client area and Enter reports it: the panel takes it (":Qv" in its
# caption) and the next frame is the window's picture. A rectangle over the bare
# desktop is refused by the panel, and Qv shows its notice. The panel's end
# unregisters: a selection afterwards finds no panel.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"
source "$(dirname "$E2E_LIB")/gif_lib.sh"
source "$(dirname "$E2E_LIB")/panel_lib.sh"
source "$(dirname "$E2E_LIB")/qv_lib.sh"

start_qv_helper
start_player framed framed 320 240 400 300
check_eq "the framed window's picture" "400 300 720 540" "$PLAYER_CLIENT"
# The panel away from where the windows and the drags are; the GIF option on.
drv pointer 1100 150
set_options flags 2
start_program
wait_main >/dev/null
drv post FrimBola WM_OPENPANEL
wait_panel
wait_caption "Frimbola (0/256)"

say "the region button, a click on the window, Enter: the panel takes its client area"
click_button 1010
wait_overlay
drv click 560 420
drv keys return
wait_caption "Frimbola:Qv (0/256)"
click_button 1007
wait_caption "Frimbola:Qv (1/256)"
panel_key V
wait_caption "Frimbola:Qv (0/256)" 20
gif_check cut "$(gif_path 1001)" 0 320 240 --frame 0 --rect 0 0 320 240
check_eq "the frame's size" "320x240" "$(gif_field "$(gif_path 1001)" frame-sizes)"

say "over the bare desktop: the panel refuses, Qv's notice"
click_button 1010
wait_overlay
drv drag 900 650 1000 750
drv keys return
check_eq "the notice" "指定された範囲の下にウィンドウが見つかりませんでした." "$(drv message-box-text --caption Qv)"
wait_caption "Frimbola (0/256)"

say "the panel's end unregisters"
drv post "$PANEL" WM_COMMAND 2
drv panel-gone
drv send "$QV_CLASS" 1104 0 2 >/dev/null
wait_overlay
drv drag 900 650 1000 750
drv keys return
check_eq "the notice" "Frimbolaのアニメ GIF パネルが開いていません." "$(drv message-box-text --caption Qv)"

stop_player framed
drv post "$QV_CLASS" WM_CLOSE
wait "$QV_RUNNER" || fail "qv.exe did not end: $(cat "$E2E_OUT/qv.out")"
stop_program
echo ok
