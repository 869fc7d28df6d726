#!/usr/bin/env bash
# Builds the Windows targets with mingw-w64: i686 into build-win32/, x86_64 into build-win64/
# (both by default, or the ones named: build-windows.sh win32). FileFind.dll ends up in
# build-win*/plugins/; nothing is run here, so Wine is not needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(win32 win64)

for target in "${targets[@]}"; do
  case $target in
  win32) toolchain=cmake/toolchain-i686-w64-mingw32.cmake ;;
  win64) toolchain=cmake/toolchain-x86_64-w64-mingw32.cmake ;;
  *)
    echo "build-windows: unknown target $target (win32 or win64)" >&2
    exit 2
    ;;
  esac
  if ! cmake -S . -B "build-$target" -DCMAKE_TOOLCHAIN_FILE="$root/$toolchain" \
    -DCMAKE_BUILD_TYPE=Release || ! cmake --build "build-$target" -j "$jobs"; then
    echo "build-windows: FAILED: the $target build (build-$target)" >&2
    exit 1
  fi
done
