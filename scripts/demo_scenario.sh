# The run command's demo, run by tests/e2e/run_e2e.sh like a scenario (fresh Wine
# prefix, virtual display, virtual desktop with taskbar and tray): a stand-in player
# shows a moving picture, Frimbola records it in GIF mode from its control panel
# (automatic capture every 200 ms, started by the panel's first button), the panel's
# build button stops the recording and builds the animated GIF, and screenshots show
# the desktop with the panel while recording and the progress dialog during the
# build; last the settings dialog opens from the tray menu and a screenshot shows it
# with the hint of its prefix box. The GIF and the screenshots go to
# $FRIMBOLA_DEMO_OUT.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/panel_lib.sh"

say "settings: GIF mode, automatic capture every 200 ms"
qv=$(appdata_folder)/Qv
mkdir -p "$qv"
printf '[option]\r\nflags=2\r\nintervaltimer=200\r\n' >"$qv/frimbola.ini"

say "a stand-in player with a moving picture"
timeout 120 wine "$FRIMBOLA_DEMO_PLAYER" 640 360 >/dev/null 2>&1 &
player=$!
drv wait-window GomPlayer1.x "" 20000 >/dev/null

say "Frimbola starts with its control panel and records from it"
drv pointer 1100 120  # the panel opens there, beside the player
start_program
wait_main >/dev/null
wait_panel
click_button 1006
sleep 8
say "the panel counts: $(panel_caption)"
screenshot desktop

say "the panel's build button ends the recording and builds the GIF"
click_button 1009
gif=$(pictures_folder)/Frimbola/A0001001.gif
if progress=$(drv wait-window '#32770' 'Frimbola [アニメGIFの作成]' 20000); then
  screenshot progress
  drv wait-gone "$progress" 120000 >/dev/null || fail "the build did not end"
else
  say "the build ended before the progress dialog could be seen"
fi
waited=0
until [ -s "$gif" ] && ! drv wait-window '#32770' 'Frimbola [アニメGIFの作成]' 100 >/dev/null 2>&1; do
  [ "$waited" -lt 300 ] || fail "the build did not end"
  sleep 0.2
  waited=$((waited + 1))
done

say "the settings dialog, with a hint"
drv pointer 640 480
drv menu-choose 10 >/dev/null
drv dialog "Frimbola 設定" 10000 >/dev/null
read -r left top right bottom <<<"$(drv window-rect "$(drv control-handle "Frimbola 設定" 1008)")"
drv pointer $(((left + right) / 2)) $(((top + bottom) / 2))
if drv wait-window "QZ ToolHint" "" 5000 >/dev/null; then
  screenshot settings
else
  say "no hint showed"
fi
drv dialog-key "Frimbola 設定" ESC
drv dialog-gone "Frimbola 設定"
stop_program
drv post GomPlayer1.x WM_CLOSE 0 0 >/dev/null || true
wait "$player" 2>/dev/null || true

[ -s "$gif" ] || fail "no GIF was written"
cp "$gif" "$FRIMBOLA_DEMO_OUT/"
cp "$E2E_OUT/desktop.png" "$FRIMBOLA_DEMO_OUT/desktop.png"
[ -f "$E2E_OUT/progress.png" ] && cp "$E2E_OUT/progress.png" "$FRIMBOLA_DEMO_OUT/progress.png"
[ -f "$E2E_OUT/settings.png" ] && cp "$E2E_OUT/settings.png" "$FRIMBOLA_DEMO_OUT/settings.png"
say "$(basename "$gif"): $(stat -c %s "$gif") bytes"
