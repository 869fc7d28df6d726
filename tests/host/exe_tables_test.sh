#!/usr/bin/env bash
# Reads quillbox.exe's tables with the cross objdump and fails on any difference from the host's
# boundary: an executable (not a DLL, which the loader would refuse to start), exporting exactly
# the nine host functions by name, every import of the FileFind.dll beside it from quillbox.exe
# among them, and no DLL beyond Windows' own.
# Usage: exe_tables_test.sh OBJDUMP quillbox.exe FileFind.dll
set -euo pipefail
source "$(dirname "$0")/../plugins/pe_tables.sh"
objdump=$1
exe=$2
dll=$3

dump=$("$objdump" -p "$exe")

grep -q $'^\tDLL$' <<<"$dump" && fail "$exe is marked as a DLL"
grep -q $'^\texecutable$' <<<"$dump" || fail "$exe is not marked as an executable"

exports=$(pe_exports "$dump" | awk '{ print $2 }' | sort)
expect_lines "exports (the nine host functions)" "$pe_host_functions" "$exports"

pluginImports=$(pe_imports "$("$objdump" -p "$dll")" |
  awk '$1 == "quillbox.exe" { print $2 }' | sort)
[ -n "$pluginImports" ] || fail "$dll imports nothing from quillbox.exe"
missing=$(comm -23 <(echo "$pluginImports") <(echo "$exports") | tr "\n" " ")
[ -z "$missing" ] || fail "$dll imports what $exe does not export: $missing"

for imported in $(pe_imports "$dump" | awk '{ print $1 }' | sort -u); do
  pe_is_windows_dll "$imported" || fail "$exe needs $imported, which is not Windows' own"
done

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "quillbox.exe exports the nine host functions, and FileFind.dll's imports bind to them"
