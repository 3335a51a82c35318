# JPEG mode on a full disk: a frame whose file cannot be written whole leaves no
# half-written file behind and keeps its number; with room again, the next frame takes
# that number. The output folder is a file system of its own, a 4 KiB tmpfs mounted
# into the prefix (the test command runs as root), too small for one frame.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/capture_lib.sh"

full=$(unix_path 'C:\full')
mkdir -p "$full"
mount -t tmpfs -o size=4k tmpfs "$full" || fail "cannot mount a small file system (the test runs as root)"
trap 'umount "$full" 2>/dev/null || true' EXIT
trap 'exit 1' TERM
CAPTURE_FRAMES=$full

set_options outputfolder 'C:\full\'
start_program
wait_main >/dev/null
start_player gom gom 640 360 100 100

say "the disk fills up while the frame is written"
drv hotkey
# Nothing shows when the write has failed: the file is begun and removed in one store,
# so the folder is watched for a while and must be empty at the end.
sleep 3
check_no_new_frames 0 "after the failed write"
check_eq "the files of the full disk" "" "$(ls -A "$full")"

say "with room again, the next frame takes the same number"
mount -o remount,size=1m "$full"
drv hotkey
wait_frame 1001
check_frame 1001 640 360 >/dev/null
check_no_new_frames 1 "after the second frame"

stop_player gom
stop_program
check_eq "filecount at exit" 1002 "$(ini_value "$(settings_file)" option filecount)"
echo ok
