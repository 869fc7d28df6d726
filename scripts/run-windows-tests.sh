#!/usr/bin/env bash
# The Windows suites under Wine: installs mingw-w64, Wine and Xvfb when missing, builds both
# Windows targets and runs every suite of each under Wine, then says which target and which
# suite failed. The last step of scripts/run-tests.sh.
#
# Layout
#   build-win32/   i686 (-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake)
#   build-win64/   x86_64 (cmake/toolchain-x86_64-w64-mingw32.cmake)
#   build-win*/wineprefix/       the target's Wine prefix (win32 or win64), made on first use,
#                                with Wine's virtual desktop of 1280x800 and Wine's fonts
#   build-win*/plugins/FileFind.dll                    the plug-in (CMake target `filefind`)
#   build-win*/tests/plugins/testhost/quillbox.exe     the plug-in's test host, DLL beside it
#   build-win*/host/quillbox.exe                       the Windows host, DLL beside it
#   Not under Wine: the engine's deep tests (16 MB and 1.4 GB subjects), rxtool, the benchmarks.
#   scripts/build-windows.sh [win32|win64]   builds (no Wine needed)
#   scripts/wine-session.sh BUILD CMD...     runs CMD with BUILD's prefix, a persistent
#                                            wineserver and an X display (Xvfb unless DISPLAY)
#   scripts/wine-run.sh PREFIX PROG.exe ...  CMAKE_CROSSCOMPILING_EMULATOR: wine with the prefix,
#                                            WINEDEBUG=-all and LANG=C.UTF-8 (code page 1252)
# One Windows test by hand:
#   bash scripts/build-windows.sh win32
#   bash scripts/wine-session.sh build-win32 ctest --test-dir build-win32 -R OsServices -V
#   bash scripts/wine-session.sh build-win32 \
#     scripts/wine-run.sh build-win32/wineprefix build-win32/tests/system/system_tests.exe
# This script: run-windows-tests.sh [win32|win64 ...] [-- CTEST_ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/wine-env.sh

targets=()
ctestArgs=()
while [ $# -gt 0 ]; do
  case $1 in
  --)
    shift
    ctestArgs=("$@")
    break
    ;;
  *) targets+=("$1") ;;
  esac
  shift
done
[ ${#targets[@]} -gt 0 ] || targets=(win32 win64)

bash scripts/install-deps.sh --windows
bash scripts/build-windows.sh "${targets[@]}"

jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6

activePrefix=
cleanup() {
  [ -z "$activePrefix" ] || wine_server_stop "$activePrefix"
  xvfb_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM
xvfb_start

failures=()
for target in "${targets[@]}"; do
  build=$root/build-$target
  activePrefix=$build/wineprefix
  echo "run-windows-tests: $target: Wine prefix and server"
  wine_prefix_setup "$activePrefix" "$(wine_arch_of_build "$build")"
  wine_server_start "$activePrefix"
  echo "run-windows-tests: $target: running the suites under Wine"
  if ! ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 120 \
    ${ctestArgs[@]+"${ctestArgs[@]}"}; then
    while IFS= read -r line; do
      failures+=("$target: $line")
    done < <(cmake -DBUILD="$build" -P scripts/ctest-failures.cmake 2>&1)
    [ ${#failures[@]} -gt 0 ] || failures+=("$target: ctest failed")
  fi
  wine_server_stop "$activePrefix"
  activePrefix=
done

if [ ${#failures[@]} -gt 0 ]; then
  echo "run-windows-tests: FAILED under Wine (target: suite: test):"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "run-windows-tests: all Windows suites passed (${targets[*]})"
