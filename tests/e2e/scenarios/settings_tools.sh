# The settings dialog's helpers. The hot-key test: an empty box or a text that is no
# key says so, a free key is valid, a key another program holds is not. The colour
# swatch takes "rrggbb" from the clipboard (either case) and empties it, and opens the
# colour chooser for anything else, where a cancel keeps the colour. The folder
# browser opens at the box's folder and gives it back with its backslash, a drive
# root with its one backslash. The font chooser opens at the box's face and gives a
# face of 31 bytes whole. The prefix, face and folder boxes hold no more bytes than
# their settings keep (11, 31, 255), cut at a whole character.
source "$E2E_LIB"

dialog="Frimbola 設定"
face31='Frimbola Test Face Name Long 31'
# A font of that name for the chooser to offer.
timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face31" /t REG_SZ /d IPAGothic /f >/dev/null 2>&1
mkdir -p "$(unix_path 'C:\out')"
start_program
wait_main >/dev/null
drv menu-choose 10 >/dev/null
drv dialog "$dialog" 10000 >/dev/null

# The window the dialog opened for itself: its handle.
opened() { drv owned-window "$dialog" 10000 | cut -f 1; }
value_of() { drv dialog-values "$dialog" | sed -n "s/^$1\t//p"; }

say "the hot-key test"
test_key() {  # KEY-TEXT CTRL(0|1) EXPECTED-TEXT
  drv control-set "$dialog" 1002 "$1"
  drv control-check "$dialog" 1004 "$2"
  drv dialog-press "$dialog" 1009
  check_eq "the test of \"$1\"" "$3" "$(drv message-box-text 10000)"
}
test_key "" 1 "キーが入力されていません."
test_key "!" 1 "キーが入力されていません."
test_key F9 1 "このホットキーは､有効です."
drv hold-hotkey 2 0x78 20000 >"$E2E_OUT/held.out" &  # Ctrl+F9, as another program's
held=$!
for _ in $(seq 100); do grep -q registered "$E2E_OUT/held.out" && break; sleep 0.1; done
grep -q registered "$E2E_OUT/held.out" || fail "the driver could not hold Ctrl+F9: $(cat "$E2E_OUT/held.out")"
test_key F9 1 "このホットキーｰは､無効です."
test_key F9 0 "このホットキーは､有効です."
kill "$held" 2>/dev/null || true

say "the colour swatch"
paste_colour() {  # CLIPBOARD-TEXT: taken from the clipboard, which is emptied
  drv clipboard-text "$1"
  drv dialog-press "$dialog" 1026
  sleep 0.3
  check_eq "the clipboard after \"$1\"" empty "$(drv clipboard-formats)"
}
refused_colour() {  # DESCRIPTION: the colour chooser opens instead; cancelled
  drv dialog-press "$dialog" 1026
  local chooser
  chooser=$(opened) || fail "no colour chooser for $1"
  drv dialog-key "$chooser" ESC
  drv wait-gone "$chooser" 10000
}
paste_colour 12abef
paste_colour FF8000
drv clipboard-text ff800
refused_colour "five digits"
drv clipboard-text ff80000
refused_colour "seven digits"
drv clipboard-bitmap >/dev/null
refused_colour "a bitmap"

say "the folder browser"
browse() {  # BOX-TEXT EXPECTED-BOX-TEXT: opened at the box's folder, OK pressed there
  drv control-set "$dialog" 1000 "$1"
  drv dialog-press "$dialog" 1006
  local browser
  browser=$(opened) || fail "no folder browser"
  drv dialog-press "$browser" 1
  drv wait-gone "$browser" 10000
  check_eq "the folder chosen from \"$1\"" "$2" "$(value_of 1000)"
}
browse 'C:\out' 'C:\out\'
browse 'C:\' 'C:\'

say "the font chooser"
drv control-set "$dialog" 1023 "MS Gothic"
drv dialog-press "$dialog" 1025
chooser=$(opened) || fail "no font chooser"
check_contains "the chooser's face" "ComboBox	1136	enabled	MS Gothic" "$(drv dialog "$chooser")"
drv list-choose "$chooser" 1136 "$face31"
drv dialog-press "$chooser" 1
drv wait-gone "$chooser" 10000
check_eq "the face chosen" "$face31" "$(value_of 1023)"

say "byte limits: the boxes keep whole characters of what their settings keep"
a="あ"
drv control-set "$dialog" 1008 "$a$a$a$a$a$a"  # 12 bytes for a prefix of 11
check_eq "the prefix box" "$a$a$a$a$a" "$(value_of 1008)"
drv control-set "$dialog" 1008 "x$a$a$a$a$a$a"
check_eq "the prefix box with one byte more" "x$a$a$a$a$a" "$(value_of 1008)"
drv control-set "$dialog" 1023 "$(printf "$a%.0s" $(seq 16))"  # 32 bytes for a face of 31
check_eq "the font box" "$(printf "$a%.0s" $(seq 15))" "$(value_of 1023)"
long_folder="C:\\$(printf "$a%.0s" $(seq 127))"  # 257 bytes for a folder of 255
drv control-set "$dialog" 1000 "$long_folder"
check_eq "the folder box" "C:\\$(printf "$a%.0s" $(seq 126))" "$(value_of 1000)"
drv control-set "$dialog" 1008 "$a$a$a$a$a"
drv control-set "$dialog" 1023 "$face31"
drv control-set "$dialog" 1000 'C:\'

say "OK keeps what the helpers gave"
drv dialog-press "$dialog" 1
drv dialog-gone "$dialog"
ini=$(settings_file)
check_eq "creditcolor" ff8000 "$(ini_value "$ini" option creditcolor)"
check_eq "creditfont" "$face31" "$(ini_value "$ini" option creditfont)"
check_eq "outputfolder" 'C:\' "$(ini_value "$ini" option outputfolder)"
check_eq "prefix" "あああああ" "$(ini_value "$ini" option prefix)"
stop_program
echo ok
