# The settings dialog's OK writes every box as the program holds it: the interval in
# 0.01 s (0 becomes 10 ms, 5 becomes 50), the quality held to 30..100, the hot key by
# its rule (f12 123, F13 none, 7 55, a punctuation mark none), the option bits of its
# check boxes with every other bit kept, the lists, the delays, the font and the
# colour. The new hot key then captures by real keyboard input and the old one does
# nothing; the next frame has the new prefix, number, size and quality; the menu shows
# the new texts. Cancel after changing every control leaves the settings file byte
# for byte as it was and the program as it was.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"

dialog="Frimbola 設定"
checks=(1003 1004 1005 1013 1010 1019 1012 1016 1020 1021 1027 1022)
# Bit 0x800 has no check box: it must come through untouched.
set_options flags $((0x900))
start_program
wait_main >/dev/null
start_player gom gom 400 300 200 200
ini=$(settings_file)

open_dialog() {
  drv pointer 900 500  # away from the player: the dialog must not cover it
  drv menu-choose 10 >/dev/null
  drv dialog "$dialog" 10000 >/dev/null
}

# "KEY BOX-TEXT INTERVAL-BOX QUALITY-BOX -> HOTKEY INTERVALTIMER JPEGQUALITY"
say "hot key, interval and quality as OK stores them"
while read -r key interval quality arrow hotkey intervaltimer jpegquality; do
  open_dialog
  drv control-set "$dialog" 1002 "$key"
  drv control-set "$dialog" 1001 "$interval"
  drv control-set "$dialog" 1011 "$quality"
  drv dialog-press "$dialog" 1
  drv dialog-gone "$dialog"
  check_eq "hotkey for \"$key\"" "$hotkey" "$(ini_value "$ini" option hotkey)"
  check_eq "intervaltimer for $interval" "$intervaltimer" "$(ini_value "$ini" option intervaltimer)"
  check_eq "jpegquality for $quality" "$jpegquality" "$(ini_value "$ini" option jpegquality)"
done <<'CASES'
f12 0 10 -> 123 10 30
F13 5 150 -> 0 50 100
7 214748365 80 -> 55 2147483647 80
! 1 80 -> 0 10 80
CASES

say "every control, then OK"
mkdir -p "$(unix_path 'C:\out')"
open_dialog
drv control-set "$dialog" 1000 'C:\out'
drv control-set "$dialog" 1008 pic
drv control-set "$dialog" 1007 2001
drv control-set "$dialog" 1011 90
drv control-set "$dialog" 1001 5
drv control-set "$dialog" 1002 f11
for id in "${checks[@]}"; do drv control-check "$dialog" "$id" 0; done
# Shift and Ctrl; every option but GIF mode, the hot key's automatic capture and the
# key emulation, so the hot key takes single JPEG frames of the player.
for id in 1003 1004 1019 1016 1020 1021 1027 1022; do drv control-check "$dialog" "$id" 1; done
drv control-select "$dialog" 1014 2
drv control-select "$dialog" 1017 1
drv control-set "$dialog" 1015 70000
drv control-set "$dialog" 1018 320
drv control-set "$dialog" 1024 ""
drv control-set "$dialog" 1023 IPAGothic
drv clipboard-text ff8000
drv dialog-press "$dialog" 1026
sleep 0.5
drv dialog-press "$dialog" 1
drv dialog-gone "$dialog"
for key in outputfolder prefix intervaltimer jpegquality hotkey hotkeymod colors sizemethod animetimer sizepixel credittime creditfont creditcolor; do
  printf '%s=%s\n' "$key" "$(ini_value "$ini" option "$key")"
done >"$E2E_OUT/after-ok.ini"
check_eq "the keys OK wrote" 'outputfolder=C:\out
prefix=pic
intervaltimer=50
jpegquality=90
hotkey=122
hotkeymod=6
colors=2
sizemethod=1
animetimer=70000
sizepixel=320
credittime=0
creditfont=IPAGothic
creditcolor=ff8000' "$(cat "$E2E_OUT/after-ok.ini")"

say "the menu's new texts"
menu=$(drv tray-menu)
check_contains "capture item" "1	キャプチャー <shift>+<ctrl>+F11" "$menu"
check_contains "automatic capture item" "6	自動キャプチャー[50ms毎]>開始" "$menu"
check_contains "next file" '8	"pic0002001.jpg"  0枚' "$menu"

say "the old hot key does nothing, the new one takes the next frame"
drv hotkey
sleep 1
check_eq "frames after Ctrl+F12" 0 "$(frame_count)"
new_frame="$(frames_folder)/pic0002001.jpg"
# Wine drops the first press of a hot key registered again after a modal dialog
# (Windows keeps it): press again when nothing came.
for _ in 1 2 3; do
  drv keys shift ctrl F11
  for _ in $(seq 20); do frame_complete "$new_frame" && break; sleep 0.1; done
  frame_complete "$new_frame" && break
done
frame_complete "$new_frame" || fail "Shift+Ctrl+F11 took no frame"
check_eq "the frame's size (limited to 320 pixels wide)" "320 240" "$(python3 "$CAPTURE_CHECK" size "$new_frame")"
check_eq "the frame's quality (its quantization table)" 90 "$(python3 "$CAPTURE_CHECK" quality "$new_frame")"

say "Cancel after changing every control"
cp "$ini" "$E2E_OUT/before-cancel.ini"
open_dialog
for id in 1000 1008 1007 1011 1001 1002 1015 1018 1024 1023; do drv control-set "$dialog" "$id" 9; done
for id in "${checks[@]}"; do drv control-check "$dialog" "$id" 1; done
drv control-select "$dialog" 1014 0
drv control-select "$dialog" 1017 3
drv dialog-press "$dialog" 2
drv dialog-gone "$dialog"
check_file_eq "the settings file after Cancel" "$E2E_OUT/before-cancel.ini" "$ini"
menu=$(drv tray-menu)
check_contains "capture item after Cancel" "1	キャプチャー <shift>+<ctrl>+F11" "$menu"
check_contains "automatic capture item after Cancel" "6	自動キャプチャー[50ms毎]>開始" "$menu"
second_frame="$(frames_folder)/pic0002002.jpg"
for _ in 1 2 3; do
  drv keys shift ctrl F11
  for _ in $(seq 20); do frame_complete "$second_frame" && break; sleep 0.1; done
  frame_complete "$second_frame" && break
done
frame_complete "$second_frame" || fail "the hot key took no frame after Cancel"

stop_program
check_eq "filecount" 2003 "$(ini_value "$ini" option filecount)"
# 0x900 kept, 0x02, 0x04 and 0x01 clear, the six options set.
check_eq "flags" $((0x900 | 0x10 | 0x08 | 0x20 | 0x40 | 0x400 | 0x80)) "$(ini_value "$ini" option flags)"
echo ok
