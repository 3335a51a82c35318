# Qv's tray menu: "範囲を選択", the entries of the launcher list "$exec-list.txt" in
# %APPDATA%\Qv\ (field 3 the text, field 4 the command), then "終了"; the list is read
# again each time the menu opens. Malformed lists (binary garbage, lines without TABs,
# a huge line, a zero byte in a text) leave only their good entries, and Qv keeps
# running. An entry starts its command; "範囲を選択" starts a selection; "終了" ends Qv.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/qv_lib.sh"

start_qv
list_folder=$(appdata_folder)/Qv
mkdir -p "$list_folder"
list=$list_folder/\$exec-list.txt
menu() {  # the menu's items, opened by a click on the tray icon
  drv tray-click
  drv menu-wait --class "$QV_CLASS" 10000
}
menu_with() {  # ENTRY-LINES: the menu with those items between its own
  printf '1\t範囲を選択\n-\n%s\n-\n2\t終了' "$1"
}

say "no list: the selection item and the quit item"
check_eq "menu without a list" "$(printf '1\t範囲を選択\n-\n2\t終了')" "$(menu)"

say "malformed lists: only the good entries"
{
  to_cp932 $'35\tFrimbola\tFrimbola(アニメGIF作成)\t"C:\\Tools\\frimbola.exe"\r\n'
  printf 'no tabs on this line at all\r\n'
  python3 -c 'import random, sys; random.seed(7); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(65536)))' |
    tr -d '\t'
  printf '\r\n'
  head -c 2000000 /dev/zero | tr '\0' 'x'
  printf '\t\t\t\r\n'
  printf '7\tA\tzero\0byte\tx.exe\r\n'
  to_cp932 $'12\tNotes\tメモ帳\tnotepad.exe\r\n'
  printf '13\tOnly\tthree fields\r\n'
} >"$list"
check_eq "menu of a malformed list" "$(menu_with $'100\tFrimbola(アニメGIF作成)\n101\tメモ帳')" "$(menu)"
program_running || fail "Qv ended after the malformed list"

say "binary garbage only, then an empty file: no entries"
python3 -c 'import random, sys; random.seed(11); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(200000)))' >"$list"
check_eq "menu of garbage" "$(printf '1\t範囲を選択\n-\n2\t終了')" "$(menu)"
: >"$list"
check_eq "menu of an empty list" "$(printf '1\t範囲を選択\n-\n2\t終了')" "$(menu)"

say "an entry starts its command"
marker_win='C:\users\Public\qv-started.txt'
rm -f "$(unix_path "$marker_win")"
to_cp932 $'5\tMark\t印をつける\tcmd.exe /c echo started>'"$marker_win"$'\r\n' >"$list"
drv tray-click
check_eq "the chosen entry" "100	印をつける" "$(drv menu-choose 100 --class "$QV_CLASS")"
for _ in $(seq 50); do [ -s "$(unix_path "$marker_win")" ] && break; sleep 0.2; done
check_eq "what the command wrote" "started" "$(tr -d '\r\n ' <"$(unix_path "$marker_win")" 2>/dev/null)"

say "the selection item starts a selection; the quit item ends Qv"
drv tray-click
check_eq "the chosen item" "1	範囲を選択" "$(drv menu-choose 1 --class "$QV_CLASS")"
wait_overlay
drv keys esc
wait_no_overlay
drv tray-click
check_eq "the chosen item" "2	終了" "$(drv menu-choose 2 --class "$QV_CLASS")"
wait_program
check_eq "Qv's exit" "0" "$PROGRAM_EXIT"
echo ok
