# Selections in Qv reported to a stand-in panel: a real drag accepted by Enter, then
# the keyboard's nudges (arrows 1 pixel, Shift 10, Ctrl moves the right or bottom edge)
# change the reported rectangle by exactly the pixels pressed; a click on a window
# marks its client area (accepted by Enter), a double click marks and accepts it; Esc
# and the right button cancel and nothing is sent. Negative coordinates (a monitor
# left of or above the main one) cannot be made on Wine's virtual desktop, which is
# one monitor at 0,0: their packing is checked by the engine's QvRegionTest.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/qv_lib.sh"

start_qv
start_panel 1
check_eq "the registration" "register	1" "$(grep '^register' "$panel_out")"

say "a drag from 200,150 to 400,300, accepted by Enter"
check_eq "the request's answer" "1" "$(request)"
wait_overlay
screenshot overlay
drv drag 200 150 400 300
screenshot dragged
drv keys return
wait_regions 1
check_eq "the dragged rectangle" "200,150,400,300	1" "$(regions | tail -n 1)"
wait_no_overlay

say "nudged by the keyboard before Enter"
# Each row: the keys, and the rectangle they make of the drag's 100,100 - 300,250.
while IFS='|' read -r keys expected; do
  n=$(($(regions | wc -l) + 1))
  request >/dev/null
  wait_overlay
  drv drag 100 100 300 250
  for key in $keys; do drv keys ${key//+/ }; done
  drv keys return
  wait_regions "$n"
  check_eq "after $keys" "$expected	1" "$(regions | tail -n 1)"
  wait_no_overlay
done <<'CASES'
right right down|102,101,302,251
left up up|99,98,299,248
shift+right shift+down|110,110,310,260
ctrl+right ctrl+down ctrl+down|100,100,301,252
ctrl+shift+left ctrl+shift+up|100,100,290,240
shift+left right ctrl+shift+down|91,100,291,260
CASES

say "a click on a window marks its client area; Enter accepts it"
start_helper "$E2E_OUT/player.out" '^ready' "the framed window" player framed 320 240 400 300
PLAYER_PID=$HELPER_PID
client=$(drv window-rect FrimbolaFramedPicture)
say "framed window at $client"
n=$(($(regions | wc -l) + 1))
request >/dev/null
wait_overlay
drv click 500 400
drv keys return
wait_regions "$n"
framed=$(regions | tail -n 1)
say "reported $framed"
# The client area: inside the window's frame, 320 x 240.
IFS=, read -r l t r b <<<"${framed%%	*}"
check_eq "the client area's size" "320x240" "$((r - l))x$((b - t))"
IFS=$'\t' read -r wl wt wr wb <<<"$client"
[ "$l" -ge "$wl" ] && [ "$t" -ge "$wt" ] && [ "$r" -le "$wr" ] && [ "$b" -le "$wb" ] ||
  fail "the client area $framed is not inside the window $client"
wait_no_overlay

say "a double click on the window marks and accepts it"
n=$(($(regions | wc -l) + 1))
request >/dev/null
wait_overlay
drv double-click 450 350
wait_regions "$n"
check_eq "the double-clicked window" "$framed" "$(regions | tail -n 1)"
wait_no_overlay
kill "$PLAYER_PID" 2>/dev/null || true

say "Esc and the right button cancel: nothing is sent"
n=$(regions | wc -l)
request >/dev/null
wait_overlay
drv drag 300 300 500 500
drv keys esc
wait_no_overlay
request >/dev/null
wait_overlay
drv drag 300 300 500 500
drv click 400 400 right
wait_no_overlay
sleep 0.5
check_eq "rectangles after two cancels" "$n" "$(regions | wc -l)"

stop_panel
stop_qv
echo ok
