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
# loader has, rarely, died of SIGSEGV (status 139) as a test program exited after passing, and
# has, under load, failed to start a program at all ("Application could not be started ...
# ShellExecuteEx failed"), before any of the program's code ran. Such an end is Wine's, so the
# program runs once more. Wine's output passes through copies that are read for that message.
copies=$(mktemp -d)
trap 'rm -rf "$copies"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
run_wine() {
  local outPid errPid
  rm -f "$copies"/*
  mkfifo "$copies/out" "$copies/err"
  tee "$copies/out.txt" <"$copies/out" &
  outPid=$!
  tee "$copies/err.txt" <"$copies/err" >&2 &
  errPid=$!
  status=0
  wine "$@" >"$copies/out" 2>"$copies/err" || status=$?
  wait "$outPid" "$errPid" || true
}
ended_in_wine() {
  [ "$status" -eq 139 ] ||
    { [ "$status" -ne 0 ] && grep -q 'ShellExecuteEx failed' "$copies/out.txt" "$copies/err.txt"; }
}
run_wine "$@"
if ended_in_wine; then
  echo "wine-run: Wine could not run $1 (status $status); running it once more" >&2
  run_wine "$@"
fi
exit "$status"
