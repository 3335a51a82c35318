#!/usr/bin/env bash
# Each stage of a GIF build, and the whole build in one process, in megapixels per
# second: stage_bench natively and the Windows build's stage_bench.exe under Wine (both
# Release), on the same frames (100 frames of ffmpeg's testsrc2 at 640x360 and at
# 1280x720), with the time the Windows build takes for each stage as a multiple of the
# native build's. Wine runs in a prefix and on a virtual display of this run's own.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
frames=${FRIMBOLA_BENCH_FRAMES:-/tmp/frimbola-bench-frames}
source bench/bench_lib.sh
source scripts/wine-session.sh
build_both stage_bench

echo "bench: starting Wine"
start_wine_session
work=$(mktemp -d)
trap 'stop_wine_session; rm -rf "$work"' EXIT

echo
rounds=${FRIMBOLA_BENCH_ROUNDS:-3}
echo "== stages of a GIF build, Mpx/s (stages on one thread, whole builds also on all processors; the best of $rounds rounds of 5 to 50 runs, the two builds by turns)"
echo "   Windows: the $arch build under Wine; Windows/native: its time as a multiple of the native build's"
echo "   load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for set in video video720; do
  # By turns, so that both builds meet the same states of a shared machine.
  : >"$work/native.tsv"
  : >"$work/windows.tsv"
  for _ in $(seq "$rounds"); do
    build/bench/bench/stage_bench "$work" "$set:$frames/$set" >>"$work/native.tsv"
    scripts/wine-run.sh "$windows_build/bench/stage_bench.exe" "$work" "$set:$frames/$set" | tr -d '\r' >>"$work/windows.tsv"
  done
  size=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$frames/$set/f001.bmp")
  echo
  printf '  %-34s %10s %10s %15s\n' "$size" native Windows Windows/native
  # The best of each stage, in the native run's order; a stage missing from the Windows
  # run shows as such.
  awk -F'\t' 'NR == FNR { if ($3 > windows[$2]) windows[$2] = $3; next }
    !($2 in native) { order[++stages] = $2 }
    $3 > native[$2] { native[$2] = $3 }
    END { for (i = 1; i <= stages; ++i) { s = order[i]
      if (s in windows) printf "  %-34s %10.1f %10.1f %14.2fx\n", s, native[s], windows[s], native[s] / windows[s]
      else printf "  %-34s %10.1f %10s\n", s, native[s], "missing" } }' "$work/windows.tsv" "$work/native.tsv"
done
