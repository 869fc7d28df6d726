#!/usr/bin/env bash
# Runs a command with a Windows build folder's Wine ready: its prefix (made when missing), a
# persistent wineserver, and an X display (the caller's DISPLAY, or an Xvfb started for the
# command). Stops what it started when the command ends, however it ends.
#   bash scripts/wine-session.sh build-win32 ctest --test-dir build-win32 -R OsServices
#   bash scripts/wine-session.sh build-win64 scripts/wine-run.sh build-win64/wineprefix x.exe
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"

if [ $# -lt 2 ]; then
  echo "usage: wine-session.sh BUILD_FOLDER COMMAND [ARGS...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
shift
arch=$(wine_arch_of_build "$build")
if [ -z "$arch" ]; then
  echo "wine-session: $build is no configured Windows build folder" >&2
  exit 2
fi
prefix=$build/wineprefix

cleanup() {
  wine_server_stop "$prefix"
  xvfb_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM
[ -n "${DISPLAY:-}" ] || xvfb_start
wine_prefix_setup "$prefix" "$arch"
wine_server_start "$prefix"
status=0
"$@" || status=$?
exit $status
