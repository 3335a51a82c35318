# A region marked with the region-selection companion (a stand-in of its window
# class): the panel registers with it when it opens (wParam the panel, lParam 1104),
# button 1010 asks it for a region (0, 2), and its report makes the window under the
# rectangle's centre the capture target, cut to the rectangle: the caption shows ":Qv"
# and the next frame is exactly the marked part of the screen, also in a window with
# a caption and borders, and with negative coordinates (left of the screen's edge: the
# virtual desktop is one monitor). A rectangle over the empty desktop or an inverted
# one is refused (result 0) and leaves no region. The panel's end unregisters
# (lParam 0); a panel opened before the companion ran never sends to it.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"
source "$(dirname "$E2E_LIB")/gif_lib.sh"
source "$(dirname "$E2E_LIB")/panel_lib.sh"

qv_out=$E2E_OUT/qv.out
start_qv() {  # REPORT...: the stand-in, with the rectangles it reports in turn
  local args=() report
  for report in "$@"; do args+=(--report "$report"); done
  start_helper "$qv_out" '^ready' "the companion stand-in" qv "${args[@]}"
  QV_PID=$HELPER_PID
}
qv_lines() { grep -v '^ready' "$qv_out"; }
requests() { grep -c $'^message\t0x00000000\t2$' "$qv_out" || true; }
ask_region() {  # WANT-RESULT: button 1010, then the stand-in's report and its result
  local count asked waited=0
  count=$(grep -c '^report' "$qv_out" || true)
  asked=$(requests)
  click_button 1010
  # One full run of the suite saw this click, right after a build, reach nothing (as
  # panel_build and panel_recording once saw on their buttons) and no repeat showed it
  # again: when no request came within 3 s the screen is kept for a look and the click
  # is made once more.
  until [ "$(requests)" -gt "$asked" ] || [ "$waited" -ge 30 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if [ "$(requests)" -eq "$asked" ]; then
    screenshot "region-click-lost-$count"
    say "(the click on the region button reached nothing: again)"
    click_button 1010
  fi
  waited=0
  until [ "$(grep -c '^report' "$qv_out" || true)" -gt "$count" ]; do
    [ "$waited" -lt 50 ] || fail "the companion reported nothing after the request: $(qv_lines)"
    sleep 0.1
    waited=$((waited + 1))
  done
  check_eq "the panel's answer to $(grep '^report' "$qv_out" | tail -n 1 | cut -f 2)" "$1" \
    "$(grep '^report' "$qv_out" | tail -n 1 | cut -f 3)"
}
build_one() {  # CAPTION: one frame by a click, built by V (the key builds with one frame)
  # The click also moves the focus off button 1010, which forwards no keys.
  click_button 1007
  wait_caption "$1 (1/256)"
  panel_key V
  wait_caption "$1 (0/256)" 20
}

say "a panel opened before the companion ran never sends to it"
drv pointer 1100 150
set_options flags 2
start_program
wait_main >/dev/null
wait_panel
start_qv
click_button 1010
sleep 0.5
check_eq "messages to a companion that started after the panel" "" "$(qv_lines)"
drv post "$PANEL" WM_COMMAND 2
drv panel-gone
kill "$QV_PID" 2>/dev/null || true
wait "$QV_PID" 2>/dev/null || true

# The framed window's client area is 320 x 240 at 400,300: the cut 20,40 - 180,160 of
# its picture. The player at -100,100 reaches past the screen's left edge: its video
# window's client coordinates 40,50 - 240,200, of which the first 60 columns are off
# the screen.
start_qv 420,340,580,460 900,700,1000,800 580,460,420,340 420,340,420,460 -60,150,140,300
start_player framed framed 320 240 400 300
check_eq "the framed window's picture" "400 300 720 540" "$PLAYER_CLIENT"
drv post FrimBola WM_OPENPANEL
wait_panel
wait_caption "Frimbola (0/256)"
check_eq "the registration" "message	$PANEL	1104" "$(qv_lines)"

say "a rectangle in a window with a caption and borders"
ask_region 1
check_contains "the request" "message	0x00000000	2" "$(qv_lines)"
wait_caption "Frimbola:Qv (0/256)"
build_one "Frimbola:Qv"
gif_check cut "$(gif_path 1001)" 0 320 240 --frame 0 --rect 20 40 180 160
check_eq "the frame's size" "160x120" "$(gif_field "$(gif_path 1001)" frame-sizes)"

say "over the empty desktop, inverted, empty: refused, no region"
for _ in 1 2 3; do
  ask_region 0
  wait_caption "Frimbola (0/256)"
done
stop_player framed

say "negative coordinates, left of the screen's edge"
start_player off gom 320 240 -100 100
ask_region 1
wait_caption "Frimbola:Qv (0/256)"
build_one "Frimbola:Qv"
gif_check cut "$(gif_path 1002)" 0 320 240 --frame 0 --rect 40 50 240 200 --visible 60 0 200 150

say "the panel's end unregisters"
drv post "$PANEL" WM_COMMAND 2
drv panel-gone
check_eq "the last message" "message	$PANEL	0" "$(qv_lines | grep '^message' | tail -n 1)"
stop_player off
drv post "Qv Touroku Kurasu" WM_CLOSE
wait "$QV_PID" || true
stop_program
echo ok
