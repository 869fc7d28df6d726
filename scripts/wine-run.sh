#!/usr/bin/env bash
# Runs one Windows program under Wine: the Windows builds' CMAKE_CROSSCOMPILING_EMULATOR, so
# ctest calls it as `wine-run.sh PREFIX PROGRAM.exe ARGS...`. The prefix, its wineserver and the
# X display come from scripts/wine-session.sh (or scripts/run-windows-tests.sh, which uses it).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"

prefix=$1
shift
if [ ! -f "$prefix/.filefind-prefix-ready" ]; then
  echo "wine-run: no Wine prefix at $prefix; run through scripts/wine-session.sh" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "wine-run: no X display; run through scripts/wine-session.sh" >&2
  exit 2
fi
wine_env "$prefix"
exec wine "$@"
