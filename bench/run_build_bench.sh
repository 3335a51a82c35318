#!/usr/bin/env bash
# Seconds per GIF build of 100 frames at 640x360 and at 1280x720 (ffmpeg's testsrc2),
# 255 colours, with a colour table per frame and with --shared-palette: frimbola-cli
# natively and the Windows build's frimbola-cli.exe under Wine (both Release), on one
# thread (--threads 1) and on one for each processor (the default), beside ffmpeg's
# palettegen + paletteuse on the same frames. Wine runs in a prefix and on a virtual
# display of this run's own; its process start is timed and shown apart.
# FRIMBOLA_BENCH_RUNS sets how many runs each figure is the best of (default 7); the
# native and the Windows build run by turns, so a busy machine hits both alike.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
frames=${FRIMBOLA_BENCH_FRAMES:-/tmp/frimbola-bench-frames}
source bench/bench_lib.sh

# The Wine session picks the Windows build this host runs (i686, or x86_64 where the
# kernel runs no 32-bit programs) and cleans up after itself.
source scripts/wine-session.sh
build_both frimbola-cli
native=build/bench/tools/frimbola-cli
windows=$windows_build/tools/frimbola-cli.exe

echo "bench: starting Wine"
start_wine_session
work=$(mktemp -d)
trap 'stop_wine_session; rm -rf "$work"' EXIT
# A Windows program left open (Wine's notepad on the virtual display) keeps the
# wineserver and Wine's own services up between runs, so each run pays only its own
# process start; the session's end stops it with the wineserver.
scripts/wine-run.sh notepad >/dev/null 2>&1 &
sleep 3
wine_cli() { scripts/wine-run.sh "$windows" "$@"; }

runs=${FRIMBOLA_BENCH_RUNS:-7}
start=$(runs=$runs seconds wine_cli --help)
echo
ratio() { echo "$1 $2" | awk '{printf "%.2f", $1 / $2}'; }
echo "== GIF builds of 100 frames, 255 colours: seconds per build (best of $runs, the two builds by turns; ffmpeg 1 run)"
echo "   Wine: the $arch build; its process start, $(printf '%.2f' "$start") s, is included"
echo "   1 thr: --threads 1; all: one thread for each of the $(nproc) processors; x: 1 thr / all"
echo "   load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
printf '  %-9s %-7s %8s %8s %6s %8s %8s %6s %12s %18s %8s %14s %10s\n' frames palette native "" "" Wine "" "" \
  "" "" "" "" ""
printf '  %-9s %-7s %8s %8s %6s %8s %8s %6s %12s %18s %8s %14s %10s\n' "" "" "1 thr" all x "1 thr" all x Wine/native \
  "(Wine-start)/nat." ffmpeg ffmpeg/native "same bytes"
for set in video video720; do
  dir=$frames/$set
  size=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$dir/f001.bmp")
  for palette in local shared; do
    if [ "$palette" = local ]; then
      flags=()
      lavfi="split[a][b];[a]palettegen=stats_mode=single:max_colors=255:reserve_transparent=0[p];[b][p]paletteuse=new=1"
    else
      flags=(--shared-palette)
      lavfi="split[a][b];[a]palettegen=max_colors=255:reserve_transparent=0[p];[b][p]paletteuse"
    fi
    native_build1() { "$native" gif --threads 1 "${flags[@]}" --interval 100 -o "$work/native1.gif" "$dir"/f*.bmp; }
    wine_build1() { wine_cli gif --threads 1 "${flags[@]}" --interval 100 -o "$work/wine1.gif" "$dir"/f*.bmp; }
    native_build() { "$native" gif "${flags[@]}" --interval 100 -o "$work/native.gif" "$dir"/f*.bmp; }
    wine_build() { wine_cli gif "${flags[@]}" --interval 100 -o "$work/wine.gif" "$dir"/f*.bmp; }
    read -r ours1 wine1 < <(runs=$runs seconds_by_turns native_build1 wine_build1)
    read -r ours wine < <(runs=$runs seconds_by_turns native_build wine_build)
    runs=1 peer=$(seconds ffmpeg -v error -y -framerate 10 -i "$dir/f%03d.bmp" -lavfi "$lavfi" "$work/ffmpeg.gif")
    same=no
    cmp -s "$work/native.gif" "$work/wine.gif" && cmp -s "$work/native.gif" "$work/native1.gif" &&
      cmp -s "$work/native.gif" "$work/wine1.gif" && same=yes
    printf '  %-9s %-7s %7.2fs %7.2fs %5.2fx %7.2fs %7.2fs %5.2fx %11.2fx %17.2fx %7.2fs %13.1fx %10s\n' "$size" \
      "$palette" "$ours1" "$ours" "$(ratio "$ours1" "$ours")" "$wine1" "$wine" "$(ratio "$wine1" "$wine")" \
      "$(ratio "$wine" "$ours")" "$(echo "$wine $start $ours" | awk '{printf "%.2f", ($1 - $2) / $3}')" "$peer" \
      "$(ratio "$peer" "$ours")" "$same"
  done
done
