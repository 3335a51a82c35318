# The program on a Windows whose language is not Japanese: Wine under LANG=C.UTF-8,
# so the ANSI code page is 1252. The program's texts are Shift-JIS and reach the
# screen through the wide functions, so the tray menu, a warning box, the about box
# and the progress dialog read the exact Japanese they read under code page 932, the
# menu looks the same to the pixel, and a GIF with a Japanese credit title comes out
# byte for byte as under 932. Texts are read wide by the driver and its probes.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"
source "$(dirname "$E2E_LIB")/gif_lib.sh"

# GIF mode with the credit frame, borders to remove and a width to limit, so a build
# goes through all four steps. The menu is looked at after the first build.
menu='1	キャプチャー <ctrl>+F12
6	自動キャプチャー[10000ms毎]>開始
14	アニメGIFコントロールを開く
-
8	"A0001002.jpg"  0枚
-
10	設定ボックスを開く
11	説明書を開く
15	『Frimbola』について
-
4	リスタート
2	『Frimbola』を終了する
99	メニューを閉じる'
RECORD_BASE=1

# The open menu, opened with the pointer on one spot: its items, a screenshot for a
# person to look at, and a digest of its pixels.
menu_picture() {
  local left top right bottom
  drv pointer 600 400
  check_eq "tray menu ($1)" "$menu" "$(drv tray-menu --keep-open)"
  read -r left top right bottom <<<"$(drv window-rect '#32768')" || fail "no open menu"
  timeout 20 import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" \
    "$E2E_OUT/menu-$1.png" || say "no screenshot of the menu"
  drv screen-hash "$left" "$top" "$right" "$bottom"
  drv menu-close
}

# Two frames of the player, built from the tray menu, followed by the build probe
# until the progress dialog closes.
record_and_build() {
  record_frames 1 2
  watch_build "$1"
  build_from_menu
  end_watch "$1"
}

say "code page 932: the menu's picture and a GIF to compare with"
check_eq "the locale's code page" 932 "$(drv code-page)"
set_options flags $((0x92)) sizemethod 1 sizepixel 200 credittitle "クレジット画面"
start_program
wait_main >/dev/null
start_player gom gom 320 240 300 300 --border 8
record_and_build 932
picture932=$(menu_picture 932)
stop_program

# Every Wine process from here on (the program, the driver) runs with code page 1252.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
check_eq "the locale's code page" 1252 "$(drv code-page)"

say "code page 1252: the menu, pixel for pixel"
start_program
wait_main >/dev/null
check_eq "the menu's pixels under 1252 and 932" "$picture932" "$(menu_picture 1252)"

say "the about box"
drv menu-choose 15 >/dev/null
about=$(drv dialog "" 10000)
check_eq "about box caption" "『Frimbola』について" "$(printf '%s\n' "$about" | head -n 1 | cut -f 2)"
check_contains "about box" "Frimbola - アニメGIF作成プログラム" "$about"
check_contains "about box" "バージョン番号" "$about"
check_contains "about box" "閉じる" "$about"
screenshot about-box-1252
about_box=$(printf '%s\n' "$about" | head -n 1 | cut -f 1)
drv dialog-key "$about_box" ESC
drv wait-gone "$about_box" 10000

say "the progress dialog's title and steps, and the GIF with its credit title"
record_and_build 1252
watch=$(watch_lines 1252)
check_eq "progress dialog title" "$GIF_BUILD_TITLE" "$(printf '%s\n' "$watch" | sed -n 's/^open\t[^\t]*\t//p' | head -n 1)"
check_eq "steps in order" "トリミング
サイズの変更
パレット作成
アニメGIF作成" "$(printf '%s\n' "$watch" | sed -n 's/^progress\t[0-9]*\t\([^\t]*\)\t.*/\1/p' | uniq)"
cmp -s "$(gif_path 1001)" "$(gif_path 1002)" || fail "the GIF under 1252 differs from the one under 932"

say "a warning box"
stop_player gom
drv hotkey
check_eq "warning" "切り取る範囲が指定されていません." "$(drv message-box-text 10000)"
drv dialog-gone Frimbola
stop_program
echo ok
