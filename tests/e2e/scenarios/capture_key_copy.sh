# GOM Player's picture by its copy key (option flag 0x01), in JPEG mode: the hot key
# makes the player's "GXWINDOW" window (a stand-in in its own process) get Ctrl+C, the
# picture it puts on the clipboard becomes the next file and leaves the clipboard, and
# Ctrl is not left held. The wait lasts a second after the last request: an image
# copied within it becomes a frame, one copied later and any text stay on the
# clipboard. Without the player's window: the warning, and no wait. Bitmaps in every
# common form become correct frames; broken ones are dropped and the program goes on.
# With the flag off the player's video window is photographed instead.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"

number=1001
take_copy() {  # W H [MATCH-ARGS...]: the hot key; the next file is the copied picture
  local w=$1 h=$2
  shift 2
  drv hotkey
  wait_frame "$number"
  check_frame "$number" "$w" "$h" "$@" >/dev/null
  number=$((number + 1))
}
clipboard_now() { drv clipboard-formats | tr '\n' ' ' | sed 's/ $//'; }
ticks_of() { grep "$1" "$E2E_OUT/copier.out" | tail -n 1 | cut -f 4; }

set_options flags 1
start_program
wait_main >/dev/null
# The classic player is there too: with the flag on it is asked, not photographed
# (its video window is 200 x 150, the copied picture 160 x 120).
start_player gom gom 200 150 300 300
start_copier

say "the hot key: the player's copied picture, the clipboard emptied, Ctrl released"
take_copy 160 120 --frame 0
check_eq "the clipboard after the frame" empty "$(clipboard_now)"
check_contains "the player's key" "copy	0	24	put" "$(copier_lines)"
check_contains "Ctrl as the player read it" "keydown	0x43	ctrl=1" "$(copier_lines)"
waited=0
until grep -q '^ctrl-later' "$E2E_OUT/copier.out"; do
  [ "$waited" -lt 30 ] || fail "the copier never looked at Ctrl after the key"
  sleep 0.1
  waited=$((waited + 1))
done
check_eq "Ctrl after the request" "ctrl-later	0" "$(grep '^ctrl-later' "$E2E_OUT/copier.out" | tail -n 1)"

say "the wait: a second after the last request"
checked=0
for attempt in 1 2 3; do
  sleep 1.2  # no wait open
  drv hotkey
  wait_frame "$number"
  number=$((number + 1))
  sleep 0.6
  drv hotkey
  wait_frame "$number"
  number=$((number + 1))
  first=$(grep '^keydown' "$E2E_OUT/copier.out" | tail -n 2 | head -n 1 | cut -f 4)
  second=$(ticks_of '^keydown')
  put=$(drv clipboard-bitmap | cut -f 2)
  # Within the second after the second request, beyond the second after the first.
  if [ $((put - first)) -gt 1000 ] && [ $((put - second)) -lt 900 ]; then
    wait_frame "$number"
    check_eq "the copied image's file" "8 8" "$(jpeg_size "$number")"
    number=$((number + 1))
    check_eq "the clipboard after the copied image" empty "$(clipboard_now)"
    checked=1
    break
  fi
  say "(the copy came $((put - first)) ms after the first request, $((put - second)) ms after the second: again)"
  sleep 1.2
  drv clipboard-formats >/dev/null
  # An image copied within the first request's second became the next file.
  if [ -f "$(frame_path "$number")" ]; then
    wait_frame "$number"
    number=$((number + 1))
  fi
done
[ "$checked" = 1 ] || say "(not checked: this machine never copied within the window)"
sleep 1.5
files=$(frame_count)
drv clipboard-bitmap >/dev/null
sleep 0.5
[ "$(clipboard_now)" != empty ] || fail "an image copied 1.5 s after the request left the clipboard"
check_no_new_frames "$files" "an image copied after the wait"
drv hotkey
wait_frame "$number"
number=$((number + 1))
drv clipboard-text "a text copied during the wait"
sleep 0.5
drv clipboard-formats | grep -qx 1 || fail "a text copied during the wait left the clipboard"

say "foreign bitmaps"
stop_copier
for form in 32 topdown fields16 pal8 v5; do
  start_copier --form "$form"
  take_copy 160 120 --frame 0
  stop_copier
done
start_copier --form tiny
drv hotkey
wait_frame "$number"
check_eq "a 1 x 1 picture's file" "1 1" "$(jpeg_size "$number")"
number=$((number + 1))
stop_copier
for form in lying short zero; do
  start_copier --form "$form"
  files=$(frame_count)
  drv hotkey
  sleep 1.2
  check_no_new_frames "$files" "a $form bitmap"
  if [ "$form" = zero ] && copier_lines | grep -q "^copy	0	zero	failed"; then
    say "(Wine keeps no zero-size block on the clipboard)"
  else
    check_contains "the $form bitmap was offered" "copy	0	$form	put" "$(copier_lines)"
    check_eq "the clipboard after the $form bitmap" empty "$(clipboard_now)"
  fi
  program_running || fail "the program ended after a $form bitmap"
  stop_copier
done
start_copier
take_copy 160 120 --frame 0
stop_copier

say "no player window: the warning, and no wait"
sleep 1.2  # the wait of the last request is over
drv hotkey
check_eq "the warning" "切り取る範囲が指定されていません." "$(drv message-box-text)"
files=$(frame_count)
drv clipboard-bitmap >/dev/null
sleep 0.5
check_no_new_frames "$files" "an image copied after a request that found no player"
[ "$(clipboard_now)" != empty ] || fail "the image copied without a wait left the clipboard"
stop_program

say "with the flag off the player's video window is photographed"
set_options flags 0
start_program
wait_main >/dev/null
start_copier
take_copy 200 150
check_eq "keys the copier got with the flag off" "" "$(copier_lines | grep '^keydown' || true)"
stop_copier
stop_player gom
stop_program
echo ok
