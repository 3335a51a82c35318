# Shared functions of the control-panel scenarios (scenarios/panel_*.sh), sourced after
# lib.sh, capture_lib.sh and gif_lib.sh.
#
#   wait_panel                  waits until the panel is open; sets PANEL (its handle)
#   panel_caption               the panel's caption now
#   wait_caption TEXT [SECONDS] waits until the caption reads TEXT (5 s)
#   panel_frames                the frame count the caption shows
#   wait_panel_frames N [SECONDS]  waits until the caption counts at least N frames (10 s)
#   button_centre ID            "X Y" of the centre of a control of the panel
#   click_button ID [right]     a real click on it
#   panel_key KEY               a real key press (drv keys) on the focused panel button
#   control_state ID            enabled, disabled or hidden
#   set_stored_rect TEXT        the settings file's "window" "rect" (the panel's place)
# Every wait is bounded; a failed one ends the scenario like a failed check.

PANEL=

wait_panel() {
  local line
  line=$(drv panel 10000) || fail "the control panel did not open"
  PANEL=$(printf '%s\n' "$line" | cut -f 1)
}

panel_caption() { drv panel 2000 | cut -f 2; }

wait_caption() {
  local want=$1 limit=$((${2:-5} * 5)) waited=0 now
  until now=$(panel_caption) && [ "$now" = "$want" ]; do
    [ "$waited" -lt "$limit" ] || fail "the panel's caption is \"$now\", not \"$want\", after ${2:-5} s"
    sleep 0.2
    waited=$((waited + 1))
  done
}

panel_frames() { panel_caption | sed -n 's/^Frimbola\(:Qv\)\{0,1\} (\([0-9]*\)\/256)$/\2/p'; }

wait_panel_frames() {
  local want=$1 limit=$((${2:-10} * 5)) waited=0 now
  until now=$(panel_frames) && [ -n "$now" ] && [ "$now" -ge "$want" ]; do
    [ "$waited" -lt "$limit" ] || fail "the panel counts \"$now\" frames, not $want, after ${2:-10} s"
    sleep 0.2
    waited=$((waited + 1))
  done
}

button_centre() {
  local left top right bottom
  read -r left top right bottom <<<"$(drv window-rect "$(drv control-handle "$PANEL" "$1")")"
  echo "$(((left + right) / 2)) $(((top + bottom) / 2))"
}

click_button() {
  # shellcheck disable=SC2046  # the centre is two numbers
  drv click $(button_centre "$1") ${2:-}
}

panel_key() { drv keys "$1"; }

control_state() {
  drv dialog "$PANEL" | awk -F '\t' -v id="$1" 'NR > 1 && $2 == id { print $3; exit }'
}

set_stored_rect() {
  [ -n "$CAPTURE_INI_WIN" ] || set_options
  drv ini-write "$CAPTURE_INI_WIN" window rect "$1"
}
