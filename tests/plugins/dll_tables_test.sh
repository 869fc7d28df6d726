#!/usr/bin/env bash
# Reads FileFind.dll's export and import tables with the cross objdump and fails on any
# difference from the plug-in's boundary: exactly plgGetWinHandle @1, plgWinFree @2, plgShow @3
# and plgSetId @4 by name; exactly the nine host functions by name from quillbox.exe; and no DLL
# beyond Windows' own. Usage: dll_tables_test.sh OBJDUMP FileFind.dll
set -euo pipefail
objdump=$1
dll=$2
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Compares two sorted line lists and shows both on a difference.
expect_lines() {
  local what=$1 expected=$2 actual=$3
  if [ "$expected" != "$actual" ]; then
    fail "$what differ"
    diff <(echo "$expected") <(echo "$actual") | sed 's/^/  /' >&2 || true
  fi
}

dump=$("$objdump" -p "$dll")

base=$(awk '/^Ordinal Base/ { print $3 }' <<<"$dump")
[ "$base" = 1 ] || fail "ordinal base is '$base', not 1"

# "[   N] name" under the name table: N is the ordinal less the base.
exports=$(awk -v base="${base:-1}" '
  /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
  names && /^\t\[/ { gsub(/[][]/, " "); print $1 + base " " $2; next }
  names { names = 0 }' <<<"$dump" | sort)
expect_lines "exports (ordinal name)" "1 plgGetWinHandle
2 plgWinFree
3 plgShow
4 plgSetId" "$exports"
addressCount=$(grep -c $'^\t\\[ *[0-9]*\\] +base\\[' <<<"$dump" || true)
[ "$addressCount" = 4 ] || fail "the export address table has $addressCount entries, not 4"

# Each import line under "DLL Name: X" is "vma hint name".
imports=$(awk '
  /DLL Name:/ { dll = tolower($3); next }
  dll != "" && /^\t[0-9a-f]+\t/ { print dll " " $3 }' <<<"$dump")
hostImports=$(awk '$1 == "quillbox.exe" { print $2 }' <<<"$imports" | sort)
expect_lines "imports from quillbox.exe" "qbAddSearchResult
qbAppProcessMessages
qbClearSearchResults
qbFilesModified
qbGetEdCount
qbGetEdFileName
qbGetEdFileNameLen
qbGetMainWinPos
qbSetParentToMainWin" "$hostImports"

for imported in $(awk '{ print $1 }' <<<"$imports" | sort -u); do
  case $imported in
  quillbox.exe | kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | comctl32.dll | \
    comdlg32.dll | advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | uxtheme.dll) ;;
  *) fail "imports from $imported, which is not Windows' own" ;;
  esac
done

if [ $failures -gt 0 ]; then
  echo "$failures check(s) of $dll failed" >&2
  exit 1
fi
echo "FileFind.dll: 4 exports by name and ordinal, 9 host imports, only Windows' own DLLs"
