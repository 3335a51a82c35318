#!/usr/bin/env bash
# Builds the release a person downloads: out/frimbola-VERSION.zip with frimbola.exe and
# qv.exe (i686), the manual help.html with its pictures and the read-me files in
# Japanese and English. The test command checks the same zip (test "release").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/setup.sh
mkdir -p build out
echo "release: building (Windows, i686)"
cmake -S "$root" -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  >build/windows.configure.log 2>&1 || { cat build/windows.configure.log; exit 1; }
cmake --build build/windows --target release >build/windows.build.log 2>&1 ||
  { tail -n 40 build/windows.build.log; exit 1; }
zip=$(find build/windows -maxdepth 1 -name 'frimbola-*.zip' | head -n 1)
cp "$zip" out/
echo "release: out/$(basename "$zip")"
