# Sourced by the benchmark scripts: the frame sets and the timing they share.
# Expects $frames, the folder of the frame sets.

make_set() {  # make_set NAME SOURCE: 100 frames of an ffmpeg test source as BMP files, made once
  local dir=$frames/$1
  [ -f "$dir/f100.bmp" ] && return
  echo "bench: generating $1 frames in $dir"
  rm -rf "$dir"
  mkdir -p "$dir"
  ffmpeg -loglevel error -y -f lavfi -i "$2" -frames:v 100 -start_number 1 -pix_fmt bgr24 "$dir/f%03d.bmp"
}

seconds() {  # seconds COMMAND...: wall time of one run, best of $runs
  local best=
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    best=$(echo "$start $end ${best:-1e9}" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
  done
  echo "$best"
}

seconds_by_turns() {  # seconds_by_turns A B: best of $runs wall times of commands A and B, run by turns
  local a=1e9 b=1e9
  for _ in $(seq "$runs"); do
    a=$(echo "$a $(runs=1 seconds "$1")" | awk '{print ($2 < $1 ? $2 : $1)}')
    b=$(echo "$b $(runs=1 seconds "$2")" | awk '{print ($2 < $1 ? $2 : $1)}')
  done
  echo "$a $b"
}

# build_both TARGET...: the targets natively (build/bench) and in the Windows build this
# host runs (i686, or x86_64 where the kernel runs no 32-bit programs: $windows_build),
# both Release, and the frame sets at 640x360 and 1280x720. Expects scripts/wine-session.sh
# sourced (it tells the Windows build); sets arch and windows_build.
build_both() {
  arch=${FRIMBOLA_WIN_ARCH:-i686}
  windows_build=build/bench-${FRIMBOLA_WIN_BUILD:-windows}
  echo "bench: building $* (native and $arch Windows, Release)"
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/bench --target "$@" >/dev/null
  cmake -S . -B "$windows_build" -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$windows_build" --target "$@" >/dev/null
  make_set video testsrc2=size=640x360:rate=25
  make_set video720 testsrc2=size=1280x720:rate=25
}
