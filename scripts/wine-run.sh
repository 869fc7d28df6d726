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
# A crash of the Windows program never kills Wine by a signal: Wine prints the backtrace and the
# program ends with the low byte of its exception code (5 for an access violation). Wine's own
# loader has, rarely, died of SIGSEGV (status 139) as a test program exited after passing; such a
# death is Wine's, so the program runs once more.
status=0
wine "$@" || status=$?
if [ "$status" -eq 139 ]; then
  echo "wine-run: Wine died of SIGSEGV running $1; running it once more" >&2
  status=0
  wine "$@" || status=$?
fi
exit "$status"
