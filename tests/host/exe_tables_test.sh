#!/usr/bin/env bash
# Reads quillbox.exe's tables with the cross objdump and fails on any difference from the host's
# boundary: an executable (not a DLL, which the loader would refuse to start), exporting exactly
# the nine host functions by name, every import of the FileFind.dll beside it from quillbox.exe
# among them, and no DLL beyond Windows' own.
# Usage: exe_tables_test.sh OBJDUMP quillbox.exe FileFind.dll
set -euo pipefail
objdump=$1
exe=$2
dll=$3
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

dump=$("$objdump" -p "$exe")

grep -q $'^\tDLL$' <<<"$dump" && fail "$exe is marked as a DLL"
grep -q $'^\texecutable$' <<<"$dump" || fail "$exe is not marked as an executable"

# "[   N] name" under the name table.
exports=$(awk '
  /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
  names && /^\t\[/ { print $NF; next }
  names { names = 0 }' <<<"$dump" | sort)
expected="qbAddSearchResult
qbAppProcessMessages
qbClearSearchResults
qbFilesModified
qbGetEdCount
qbGetEdFileName
qbGetEdFileNameLen
qbGetMainWinPos
qbSetParentToMainWin"
if [ "$exports" != "$expected" ]; then
  fail "the exports differ from the nine host functions"
  diff <(echo "$expected") <(echo "$exports") | sed 's/^/  /' >&2 || true
fi

# Each import line under "DLL Name: X" is "vma hint name".
pluginImports=$("$objdump" -p "$dll" | awk '
  /DLL Name:/ { dll = tolower($3); next }
  dll == "quillbox.exe" && /^\t[0-9a-f]+\t/ { print $3 }' | sort)
[ -n "$pluginImports" ] || fail "$dll imports nothing from quillbox.exe"
missing=$(comm -23 <(echo "$pluginImports") <(echo "$exports") | tr "\n" " ")
[ -z "$missing" ] || fail "$dll imports what $exe does not export: $missing"

dlls=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$dump" | sort -u)
others=$(grep -v -x -E 'kernel32\.dll|user32\.dll|gdi32\.dll|comctl32\.dll|comdlg32\.dll|msvcrt\.dll' \
  <<<"$dlls" || true)
[ -z "$others" ] || fail "$exe needs DLLs beyond Windows' own: $others"

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "quillbox.exe exports the nine host functions, and FileFind.dll's imports bind to them"
