# Not a scenario: measures the time from Qv's request message to its overlay on the
# screen on a 2560x1440 virtual desktop (the template's desktop size changed in this
# prefix's registry before Wine starts in it). Run it by its path:
#   bash tests/e2e/run_e2e.sh FRIMBOLA_EXE DRIVER_EXE tests/e2e/measure/qv_overlay_time.sh
# and read the times in the kept log (E2E_KEEP=1) or the log of a failing run.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/qv_lib.sh"
# The desktop size Wine reads when the first program starts in the prefix.
sed -i 's/"shell"="1280x1024"/"shell"="2560x1440"/' "$WINEPREFIX/user.reg"
grep -q "\"shell\"=\"2560x1440\"" "$WINEPREFIX/user.reg" || fail "the desktop size is not in the registry"
start_qv
for i in 1 2 3 4 5; do  # the first includes loading the overlay class
  drv qv-overlay-time | tee -a "$E2E_OUT/times.txt"
  [ "$i" != 1 ] || check_eq "the overlay" "0	0	2560	1440" "$(drv window-rect "$OVERLAY_CLASS")"
  drv keys esc
  wait_no_overlay
done
stop_qv
echo ok
