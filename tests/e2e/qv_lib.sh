# Functions of the scenarios with Qv (sourced after lib.sh). In the Qv scenarios qv.exe
# runs as "the program" (start_program, wait_program), beside a stand-in GIF panel of
# the driver; beside Frimbola as the program it runs as a helper.
#   start_qv                qv.exe as the program, in the background; waits for its hidden window, QV
#   start_qv_helper [WIN-PATH]   qv.exe (E2E_QV_WIN, or the one at WIN-PATH) as a helper,
#                           Frimbola staying the program; waits for its window; QV_RUNNER
#   stop_qv                 WM_CLOSE to it, then waits for its end
#   start_panel [ANSWER]    a stand-in panel that registers (1, 0 or hang); PANEL, PANEL_PID
#   stop_panel
#   request                 message 1104 (0, 2) to Qv: prints its answer
#   wait_overlay / wait_no_overlay   the selection's window on the screen, or gone
#   regions                 the rectangles the panel got: "L,T,R,B<TAB>ANSWER" lines
#   wait_regions N          waits until the panel got N of them
QV_CLASS='Qv Touroku Kurasu'
OVERLAY_CLASS='Qv Sentaku'
panel_out=$E2E_OUT/panel.out

need_qv() {
  [ -n "${E2E_QV_EXE:-}" ] || fail "no qv.exe: build it (build/windows/qv/qv.exe) or set FRIMBOLA_QV_EXE"
}
start_qv() {
  need_qv
  PROGRAM_WIN=$E2E_QV_WIN
  start_program
  QV=$(drv wait-window "$QV_CLASS" "" 20000)
}
start_qv_helper() {
  [ $# -gt 0 ] || need_qv
  start_helper "$E2E_OUT/qv.out" '^pid' "qv.exe" run --ms 150000 "${1:-$E2E_QV_WIN}"
  QV_RUNNER=$HELPER_PID
  drv wait-window "$QV_CLASS" "" 20000 >/dev/null || fail "Qv's window did not come"
}
stop_qv() {
  drv post "$QV_CLASS" WM_CLOSE
  wait_program
}
start_panel() {
  start_helper "$panel_out" '^register' "the stand-in panel" qv-panel --answer "${1:-1}" --ms 120000
  PANEL_PID=$HELPER_PID
  PANEL=$(sed -n 's/^ready\t//p' "$panel_out")
}
stop_panel() {
  drv post "$PANEL" WM_CLOSE
  wait "$PANEL_PID" 2>/dev/null || true
}
request() { drv send "$QV_CLASS" 1104 0 2; }
overlay_visible() { drv list-windows | grep -qP "\tvisible\t$OVERLAY_CLASS\t"; }
wait_overlay() {
  local waited=0
  until overlay_visible; do
    [ "$waited" -lt 50 ] || fail "no selection on the screen within 10 s"
    sleep 0.2
    waited=$((waited + 1))
  done
  # Its first paint is done when it answers again.
  drv send "$OVERLAY_CLASS" 0 >/dev/null
}
wait_no_overlay() { drv wait-gone "$OVERLAY_CLASS" 10000; }
regions() { sed -n 's/^region\t//p' "$panel_out"; }
wait_regions() {
  local waited=0
  until [ "$(regions | wc -l)" -ge "$1" ]; do
    [ "$waited" -lt 100 ] || fail "the panel got $(regions | wc -l) rectangles, not $1: $(cat "$panel_out")"
    sleep 0.1
    waited=$((waited + 1))
  done
}
