#!/usr/bin/env bash
# Reads FileFind.dll's export and import tables with the cross objdump and fails on any
# difference from the plug-in's boundary: exactly plgGetWinHandle @1, plgWinFree @2, plgShow @3
# and plgSetId @4 by name; exactly the nine host functions by name from quillbox.exe; and no DLL
# beyond Windows' own. Usage: dll_tables_test.sh OBJDUMP FileFind.dll
set -euo pipefail
source "$(dirname "$0")/pe_tables.sh"
objdump=$1
dll=$2

dump=$("$objdump" -p "$dll")

base=$(awk '/^Ordinal Base/ { print $3 }' <<<"$dump")
[ "$base" = 1 ] || fail "ordinal base is '$base', not 1"
expect_lines "exports (ordinal name)" "1 plgGetWinHandle
2 plgWinFree
3 plgShow
4 plgSetId" "$(pe_exports "$dump")"
addressCount=$(grep -c $'^\t\\[ *[0-9]*\\] +base\\[' <<<"$dump" || true)
[ "$addressCount" = 4 ] || fail "the export address table has $addressCount entries, not 4"

imports=$(pe_imports "$dump")
expect_lines "imports from quillbox.exe" "$pe_host_functions" \
  "$(awk '$1 == "quillbox.exe" { print $2 }' <<<"$imports" | sort)"
for imported in $(awk '{ print $1 }' <<<"$imports" | sort -u); do
  [ "$imported" = quillbox.exe ] || pe_is_windows_dll "$imported" ||
    fail "imports from $imported, which is not Windows' own"
done

if [ $failures -gt 0 ]; then
  echo "$failures check(s) of $dll failed" >&2
  exit 1
fi
echo "FileFind.dll: 4 exports by name and ordinal, 9 host imports, only Windows' own DLLs"
