# The tray menu with the default settings: its items, the about box, the folder item,
# the manual item, automatic capture's items, a restart that builds a new main window
# with a fresh state whose tray icon still opens the menu, and the quit item.
source "$E2E_LIB"

default_menu='1	キャプチャー <ctrl>+F12
6	自動キャプチャー[10000ms毎]>開始
-
8	"A0001001.jpg"  0枚
-
10	設定ボックスを開く
11	説明書を開く
15	『Frimbola』について
-
4	リスタート
2	『Frimbola』を終了する
99	メニューを閉じる'

start_program
first_main=$(wait_main)

say "the menu by a click on the tray icon"
drv tray-click
check_eq "tray menu" "$default_menu" "$(drv menu-wait 10000 --keep-open)"
screenshot tray-menu
drv menu-close
# The menu's anchor (a small visible popup dialog) goes with the menu.
sleep 0.5
if drv list-windows | grep -P '\tvisible\t#32770\t'; then fail "a dialog stayed on screen after the menu closed"; fi
say "the menu opens again at once after Esc"
check_eq "tray menu again" "$default_menu" "$(drv tray-menu)"

say "about box"
check_eq "chosen" "15	『Frimbola』について" "$(drv menu-choose 15)"
about=$(drv dialog "『Frimbola』について")
check_contains "about box" "Frimbola - アニメGIF作成プログラム" "$about"
check_contains "about box" "バージョン番号" "$about"
check_contains "about box" "閉じる" "$about"
screenshot about-box
drv dialog-key "『Frimbola』について" ESC
drv dialog-gone "『Frimbola』について"
check_eq "the menu after the about box" "$default_menu" "$(drv tray-menu)"

say "the folder item opens the default output folder in the shell"
drv menu-choose 8 >/dev/null
drv wait-window ExplorerWClass Frimbola 20000 >/dev/null

say "the manual item opens the help server's page, and the manual beside the program once it is there"
# The shell's "open" of web addresses and of HTML files is pointed at a command that
# notes what it was given.
opened='C:\opened.txt'
for key in 'HKCR\https\shell\open\command' 'HKCR\htmlfile\shell\open\command'; do
  timeout 30 wine reg add "$key" /ve /d "cmd.exe /c echo %1>>$opened" /f >/dev/null 2>&1 || fail "reg add $key"
done
timeout 30 wine reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1 || fail "reg add .html"
opened_line() {  # N: waits for the Nth line the command noted
  local waited=0
  until [ "$(wc -l <"$(unix_path "$opened")" 2>/dev/null || echo 0)" -ge "$1" ]; do
    [ "$waited" -lt 100 ] || fail "the manual item opened nothing (line $1)"
    sleep 0.1
    waited=$((waited + 1))
  done
  sed -n "$1p" "$(unix_path "$opened")" | tr -d '\r'
}
drv menu-choose 11 >/dev/null
check_eq "opened without a manual beside the program" "https://help.drennic.example/frimbola/help.html" "$(opened_line 1)"
cp "$(dirname "$E2E_LIB")/../../docs/help.html" "$(dirname "$E2E_EXE")/help.html"
drv menu-choose 11 >/dev/null
check_contains "opened with the manual beside the program" 'C:\Program Files\Frimbola\help.html' "$(opened_line 2)"

say "automatic capture: the start item turns into the stop item, and a restart stops it"
drv menu-choose 6 >/dev/null
# Each menu restarts the 10 s capture timer when it closes, so no capture (and no
# warning about nothing to capture) comes between these steps.
check_eq "the menu while capturing" "${default_menu/6	自動キャプチャー\[10000ms毎\]>開始/7	自動キャプチャー[10000ms毎]>終了}" "$(drv tray-menu)"

say "restart"
check_eq "chosen" "4	リスタート" "$(drv menu-choose 4)"
drv wait-gone "$first_main" 10000
second_main=$(wait_main)
[ "$second_main" != "$first_main" ] || fail "the restart kept the old main window"
program_running || fail "the program ended instead of restarting"
# The new window added the tray icon again, with its callback: a click still opens the menu.
drv tray-click right
check_eq "the menu after the restart" "$default_menu" "$(drv menu-wait 10000)"

say "quit"
check_eq "chosen" "2	『Frimbola』を終了する" "$(drv menu-choose 2)"
wait_program
check_eq "exit code" 0 "$PROGRAM_EXIT"
ini=$(settings_file)
check_eq "flags" 256 "$(ini_value "$ini" option flags)"
check_eq "filecount" 1001 "$(ini_value "$ini" option filecount)"
echo ok
