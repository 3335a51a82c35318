# Panel 108 and builds from the panel. A click into the title box takes the
# clipboard's text as the credit title, its first line only, and empties the
# clipboard; the GIF built then shows that title on its credit frame, and the panel
# saves it at close. During a build (started by V, slowed by the build probe) the
# clear key, the panel's menu, Esc and the close box free no frame and close nothing:
# the GIF is complete. A frame taken meanwhile opens the next recording after the
# build, and automatic capture then records at every tick.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"
source "$(dirname "$E2E_LIB")/gif_lib.sh"
source "$(dirname "$E2E_LIB")/panel_lib.sh"

W=320 H=240
thumb="$((W / 4)) $((3 * H / 8)) $((W / 2 + W / 4)) $((H / 2 + 3 * H / 8))"
font="ＭＳ Ｐゴシック"  # the default credit font
drv pointer 1000 150
set_options flags $((0x82)) intervaltimer 200 credittitle "Saved title" creditcolor ff0000
start_program
wait_main >/dev/null
wait_panel
wait_caption "Frimbola (0/256)"
start_player gom gom "$W" "$H" 300 300
title_value() { drv dialog-values "$PANEL" | awk -F '\t' '$1 == 1000 { print $2 }'; }
record() {  # N: frames by clicks on the one-frame button; the credit slot counts too
  local n box
  for ((n = 1; n <= $1; n++)); do
    click_button 1007
    # One full run of the suite saw such a click change nothing for 5 s (as panel_recording
    # once saw on the build button) and no repeat showed it again. A capture that failed
    # would show its warning box: that fails here; otherwise the screen is kept for a look
    # and the click is made once more.
    if ! (wait_caption "Frimbola ($((n + 1))/256)") >/dev/null 2>&1; then
      box=$(drv message-box-text 500 2>/dev/null) && fail "the one-frame button showed a warning: $box"
      screenshot "frame-click-lost-$n"
      say "(the click on the one-frame button changed nothing: again)"
      click_button 1007
    fi
    wait_caption "Frimbola ($((n + 1))/256)"
  done
}

say "a click into the title box takes the clipboard's first line and empties the clipboard"
check_eq "the title box at the start" "Saved title" "$(title_value)"
drv clipboard-text $'Title\r\nsecond line'
click_button 1000
waited=0
until [ "$(title_value)" = Title ]; do
  [ "$waited" -lt 25 ] || fail "the title box shows \"$(title_value)\", not \"Title\""
  sleep 0.2
  waited=$((waited + 1))
done
check_eq "the clipboard after the click" empty "$(drv clipboard-formats)"
say "a click with an empty clipboard leaves the title"
click_button 1000
sleep 0.5
check_eq "the title box after a click without text" Title "$(title_value)"

say "the credit frame shows the panel's title"
record 1
panel_key V
wait_caption "Frimbola (0/256)" 20
title_rect "$font" Title "$(data_folder)/frame.gif" "$E2E_OUT/title.txt"
# shellcheck disable=SC2086  # the rectangles are four numbers each
gif_check credit "$(gif_path 1001)" --title $rect --colour ff0000 --thumb $thumb --frame 0 --mask "$E2E_OUT/title.txt"
check_eq "the saved title while the panel is open" "Saved title" "$(ini_value "$(settings_file)" option credittitle)"

say "during a build: the clear key, the menu, Esc and the close box free nothing"
record 6
# Everything read from the panel is read before the build: while it runs, the panel's
# thread answers only at the build's reports.
clear_button=$(button_centre 1008)
clear_handle=$(drv control-handle "$PANEL" 1008)
watch_build slow --slow 400
drv pointer 300 800  # the progress dialog opens there, off the panel
panel_key V
waited=0
until grep -q '^open' "$E2E_OUT/watch-slow.out"; do
  [ "$waited" -lt 50 ] || fail "the build did not start"
  sleep 0.1
  waited=$((waited + 1))
done
# shellcheck disable=SC2086  # the centre is two numbers
drv click $clear_button
# The progress dialog has the keyboard's focus, and the desktop hands it over late
# while the thread waits in the build: the panel's keys go to its button as the
# keyboard would post them, through the build's message pump like real ones.
button_key() {  # VK: a key press on the clear button
  drv post "$clear_handle" WM_KEYDOWN "$1"
  drv post "$clear_handle" WM_KEYUP "$1"
}
button_key 0x43  # C
drv post "$PANEL" WM_CONTEXTMENU "$PANEL" -1
button_key 0x1b  # Esc
drv post "$PANEL" WM_COMMAND 2
drv post "$PANEL" WM_COMMAND 1007  # a frame taken while the build runs
# Everything above is handled at the build's next report; two more reports before it
# closes show that it was handled while the build ran.
reports() { grep -c '^progress' "$E2E_OUT/watch-slow.out"; }
seen=$(reports)
waited=0
until [ "$(reports)" -ge $((seen + 2)) ]; do
  grep -q '^closed' "$E2E_OUT/watch-slow.out" && fail "the build ended before the keys had been handled"
  [ "$waited" -lt 50 ] || fail "the build made no report for 5 s"
  sleep 0.1
  waited=$((waited + 1))
done
! drv menu-wait 200 --keep-open >/dev/null 2>&1 || fail "the panel's menu opened during the build"
end_watch slow
check_eq "frames of the GIF built meanwhile" 7 "$(gif_field "$(gif_path 1002)" frames)"
gif_check picture "$(gif_path 1002)" 6 "$W" "$H" --frame 0
drv panel 1000 >/dev/null || fail "the panel closed during the build"
say "the frame taken during the build opens the next recording"
wait_caption "Frimbola (2/256)" 10
say "automatic capture then records at every tick"
button_key 0x5a  # Z
wait_panel_frames 5 5
button_key 0x5a

say "the panel saves its title at close"
drv post "$PANEL" WM_COMMAND 2
drv panel-gone
check_eq "the saved title" Title "$(ini_value "$(settings_file)" option credittitle)"
stop_player gom
stop_program
echo ok
