# Reading a Windows module's tables from the cross objdump's `objdump -p` dump, for the tests of
# the plug-in's and the host's boundaries (tests/plugins/dll_tables_test.sh,
# tests/host/exe_tables_test.sh). Sourced; `fail` counts the failed checks in `failures`.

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

# The nine host functions, sorted: what quillbox.exe exports and FileFind.dll imports.
pe_host_functions="qbAddSearchResult
qbAppProcessMessages
qbClearSearchResults
qbFilesModified
qbGetEdCount
qbGetEdFileName
qbGetEdFileNameLen
qbGetMainWinPos
qbSetParentToMainWin"

# The exports of a dump as "ORDINAL NAME" lines, sorted: each "[   N] name" of the name table,
# N the ordinal less the ordinal base.
pe_exports() {
  local dump=$1 base
  base=$(awk '/^Ordinal Base/ { print $3 }' <<<"$dump")
  awk -v base="${base:-1}" '
    /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
    names && /^\t\[/ { gsub(/[][]/, " "); print $1 + base " " $2; next }
    names { names = 0 }' <<<"$dump" | sort
}

# The imports of a dump as "dll name" lines, the DLL's name in lower case: each line
# "vma hint name" under "DLL Name: X".
pe_imports() {
  awk '
    /DLL Name:/ { dll = tolower($3); next }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll " " $3 }' <<<"$1"
}

# Whether a DLL (named in lower case) is one of Windows' own.
pe_is_windows_dll() {
  case $1 in
  kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | comctl32.dll | comdlg32.dll | \
    advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | uxtheme.dll) return 0 ;;
  *) return 1 ;;
  esac
}
