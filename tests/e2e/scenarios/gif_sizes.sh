# Recordings whose frames differ in size build into one GIF of the first frame's size,
# every frame present: GOM Player's copied pictures (three requests, three frames);
# a player window resized between frames; a copied picture of another size among
# frames photographed from the screen.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"
source "$(dirname "$E2E_LIB")/gif_lib.sh"

number=1001
build() {  # the tray menu's build; GIF is the new file
  watch_build "$number"
  build_from_menu
  end_watch "$number"
  gif=$(gif_path "$number")
  [ -f "$gif" ] || fail "no $(basename "$gif")"
  number=$((number + 1))
}
copy_frame() {  # N: a request to the copier, and the recording then holds N frames
  drv hotkey
  wait_recorded "$1"
}

say "three requests to the player's copy key: three frames"
set_options flags $((0x03))
start_program
wait_main >/dev/null
start_copier
for n in 1 2 3; do copy_frame "$n"; done
build
check_eq "the copied pictures' GIF" "160x120 160x120 160x120" "$(gif_field "$gif" frame-sizes)"
for i in 0 1 2; do gif_check picture "$gif" "$i" 160 120 --frame "$i"; done

say "a copied picture of another size among frames from the screen"
start_player wmp wmp-app 200 150 300 300
drv hotkey
wait_recorded 1
stop_player wmp
copy_frame 2
start_player wmp wmp-app 200 150 300 300
drv hotkey
wait_recorded 3
stop_player wmp
build
check_eq "the mixed recording's GIF" "200x150 200x150 200x150" "$(gif_field "$gif" frame-sizes)"
gif_check picture "$gif" 0 200 150 --frame 0
gif_check quadrants "$gif" 1
gif_check picture "$gif" 2 200 150 --frame 0
stop_copier
stop_program

say "a player window resized between frames"
set_options flags 2
start_program
wait_main >/dev/null
start_player gom gom 200 150 300 300
set_frame 1
drv hotkey
wait_recorded 1
n=1
for size in "260 180" "120 90"; do
  # shellcheck disable=SC2086  # width and height
  drv send "$PLAYER_TOP" 0x402 $size >/dev/null || fail "the player was not resized"
  drv hotkey
  n=$((n + 1))
  wait_recorded "$n"
done
build
check_eq "the resized recording's GIF" "200x150 200x150 200x150" "$(gif_field "$gif" frame-sizes)"
gif_check picture "$gif" 0 200 150 --frame 1
gif_check quadrants "$gif" 1
gif_check quadrants "$gif" 2
stop_player gom
stop_program
check_eq "three GIFs, the counter past them" 1004 "$(ini_value "$(settings_file)" option filecount)"
echo ok
