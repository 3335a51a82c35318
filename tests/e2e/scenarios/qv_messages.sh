# Qv's message 1104 from other processes: a registration (lParam 1104) answers 1 for
# a window and 0 for a handle that is none, a new registration replaces the old one,
# an unregistration (lParam 0) answers 1 only for the registered window, a request
# (0, 2) answers 1 at once and shows the selection afterwards; any other parameters
# answer 0 and change nothing. A second start of qv.exe brings up a selection in the
# running one and ends. A registered panel that is gone is forgotten: the selection
# then shows the notice that the GIF panel is not open.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/qv_lib.sh"

start_qv
start_panel 1
check_eq "the panel's registration" "register	1" "$(grep '^register' "$panel_out")"

say "registrations, unregistrations, requests and garbage"
# Each row: wParam, lParam, the answer. The last rows leave the panel registered.
while read -r wparam lparam answer; do
  [ "$wparam" = PANEL ] && wparam=$PANEL
  check_eq "1104 ($wparam, $lparam)" "$answer" "$(drv send "$QV_CLASS" 1104 "$wparam" "$lparam")"
done <<CASES
PANEL 0 1
PANEL 0 0
0x7fff0001 1104 0
0 1104 0
$QV 0 0
PANEL 1104 1
PANEL 1104 1
0 3 0
1 2 0
PANEL 2 0
0xffffffff -1 0
0 -2 0
0 0x7fffffff 0
CASES
# Other messages and parameters Qv has no use for.
for message in 0x0401 0x0450 0x0451 0x7fff 0xc000; do drv send "$QV_CLASS" "$message" 0xffffffff -1 >/dev/null; done
check_eq "Qv's window after the garbage" "$QV" "$(drv wait-window "$QV_CLASS" "" 2000)"
if overlay_visible; then fail "a selection opened without a request"; fi

say "a request answers at once and then shows the selection; the panel is still registered"
check_eq "the request" "1" "$(request)"
wait_overlay
drv drag 10 20 110 70
drv keys return
wait_regions 1
check_eq "the rectangle" "10,20,110,70	1" "$(regions | tail -n 1)"
wait_no_overlay

say "a second start of qv.exe brings up the selection in the running one"
check_eq "the second start's exit" "exit	0" "$(drv run --ms 20000 "$E2E_QV_WIN" | grep '^exit')"
wait_overlay
check_eq "Qv windows" "1" "$(drv count-windows "$QV_CLASS")"
drv drag 30 40 60 90
drv keys return
wait_regions 2
check_eq "the rectangle" "30,40,60,90	1" "$(regions | tail -n 1)"
wait_no_overlay

say "a replaced registration: reports go to the newest panel only"
first_out=$panel_out
first_pid=$PANEL_PID
first=$PANEL
panel_out=$E2E_OUT/panel2.out
start_panel 1
request >/dev/null
wait_overlay
drv drag 50 50 80 80
drv keys return
wait_regions 1
check_eq "the new panel's rectangle" "50,50,80,80	1" "$(regions)"
check_eq "the first panel's rectangles" "2" "$(grep -c '^region' "$first_out")"
check_eq "the first panel no longer unregisters" "0" "$(drv send "$QV_CLASS" 1104 "$first" 0)"
wait_no_overlay
drv post "$first" WM_CLOSE
wait "$first_pid" 2>/dev/null || true

say "a panel that is gone is forgotten: the notice that the panel is not open"
stop_panel
request >/dev/null
wait_overlay
drv drag 50 50 80 80
drv keys return
check_eq "the notice" "Frimbolaのアニメ GIF パネルが開いていません." "$(drv message-box-text --caption Qv)"
wait_no_overlay
check_eq "Qv's window after the notice" "$QV" "$(drv wait-window "$QV_CLASS" "" 2000)"

stop_qv
check_eq "Qv's exit" "0" "$PROGRAM_EXIT"
echo ok
