# The release as a person gets it: the zip unpacked into a folder of their own (with a
# Japanese name) in a fresh prefix, both programs started from there. GIF mode; the
# panel's region button brings up Qv's frozen screen, a real drag over a player's
# picture and Enter mark a rectangle, frames recorded from the panel build a GIF that
# shows exactly the dragged part of the picture. Then Frimbola is started once more
# from Qv's launcher menu: the second start hands over (the panel reopens) and ends.
# Screenshots of the selection and of Qv's menu are what the manual shows.
# Run by run_e2e.sh as a scenario, with FRIMBOLA_RELEASE_ZIP naming the zip.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"
source "$(dirname "$E2E_LIB")/gif_lib.sh"
source "$(dirname "$E2E_LIB")/panel_lib.sh"
source "$(dirname "$E2E_LIB")/qv_lib.sh"
zip=${FRIMBOLA_RELEASE_ZIP:-}
[ -f "$zip" ] || fail "no release zip: FRIMBOLA_RELEASE_ZIP=\"$zip\""
here=$(dirname "${BASH_SOURCE[0]}")

say "the zip holds both programs, the manual with every picture it shows, and the read-me files"
top=$(python3 "$here/release_contents.py" "$zip") || fail "the zip's contents: $top"

unpacked_win="C:\\ツール\\$top"
unpacked=$(unix_path "C:\\ツール")
mkdir -p "$unpacked"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$unpacked"

start_qv_helper "$unpacked_win\\qv.exe"

say "Frimbola from the unpacked folder, in GIF mode: the panel opens and registers with Qv"
drv pointer 1100 150
set_options flags 2
PROGRAM_WIN="$unpacked_win\\frimbola.exe"
start_program
wait_main >/dev/null
wait_panel
wait_caption "Frimbola (0/256)"
# The framed window's client area is 320 x 240 at 400,300.
start_player framed framed 320 240 400 300

say "the region button, a real drag on the frozen screen, Enter"
click_button 1010
wait_overlay
drv drag 420 340 580 460
screenshot qv-selection
drv keys return
wait_caption "Frimbola:Qv (0/256)"
wait_no_overlay || fail "the selection stayed after Enter"

say "frames from the panel, built into a GIF of exactly the dragged part"
for n in 1 2 3; do
  click_button 1007
  wait_caption "Frimbola:Qv ($n/256)"
done
click_button 1009
wait_caption "Frimbola:Qv (0/256)" 20
gif_check cut "$(gif_path 1001)" 0 320 240 --frame 0 --rect 20 40 180 160
check_eq "frames of the GIF" 3 "$(gif_field "$(gif_path 1001)" frames)"
check_eq "the frames' sizes" "160x120 160x120 160x120" "$(gif_field "$(gif_path 1001)" frame-sizes)"

say "Frimbola started again from Qv's launcher menu hands over and ends"
drv post "$PANEL" WM_COMMAND 2
drv panel-gone
# Qv started first: its icon is the right-most in the tray.
drv tray-click
menu=$(drv menu-wait --class "$QV_CLASS" 10000 --keep-open)
check_contains "Qv's menu" $'100\tFrimbola(アニメGIF作成)' "$menu"
screenshot qv-menu
drv menu-choose 100 --class "$QV_CLASS" >/dev/null
wait_panel
check_eq "main windows after the second start" 1 "$(drv count-windows FrimBola)"

stop_player framed
stop_program
check_eq "Frimbola's exit code" 0 "$PROGRAM_EXIT"
drv post "$QV_CLASS" WM_CLOSE
waited=0
while kill -0 "$QV_RUNNER" 2>/dev/null; do
  [ "$waited" -lt 100 ] || fail "Qv did not end after WM_CLOSE"
  sleep 0.1
  waited=$((waited + 1))
done
echo ok
