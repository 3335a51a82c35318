# What Qv does with the panel's answer: 0 (no window under the rectangle) shows the
# notice that no window was found; a hung panel (it sleeps 8 s) is given up after
# Qv's 5 s, and the selection that was asked for meanwhile comes up then, before the
# panel wakes, and reports to a new panel as usual.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/qv_lib.sh"

start_qv

say "a panel that answers 0: the notice that no window was found"
start_panel 0
request >/dev/null
wait_overlay
drv drag 600 500 700 600
drv keys return
check_eq "the notice" "指定された範囲の下にウィンドウが見つかりませんでした." "$(drv message-box-text --caption Qv)"
check_eq "the rectangle" "600,500,700,600	0" "$(regions)"
wait_no_overlay
stop_panel

say "a hung panel: Qv gives up after 5 s and serves the next request"
start_panel hang
request >/dev/null
wait_overlay
drv drag 100 100 200 200
drv keys return
wait_regions 1
accepted=$(date +%s%N)
# Asked during the wait: answered at once, shown once Qv has given up.
check_eq "a request during the wait" "1" "$(request)"
wait_overlay
waited=$((($(date +%s%N) - accepted) / 1000000))
say "the next selection came after $waited ms"
[ "$waited" -ge 4000 ] && [ "$waited" -le 7500 ] || fail "the next selection came after $waited ms, not about 5 s"
if grep -q '^woke' "$panel_out"; then fail "Qv waited for the hung panel to wake"; fi
drv keys esc
wait_no_overlay
stop_panel

start_panel 1
request >/dev/null
wait_overlay
drv drag 120 130 220 240
drv keys return
wait_regions 1
check_eq "the rectangle after the hang" "120,130,220,240	1" "$(regions)"
wait_no_overlay
if drv list-windows | grep -qP '\tvisible\t#32770\t'; then fail "a notice is on the screen"; fi

stop_panel
stop_qv
echo ok
