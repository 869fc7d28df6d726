#!/usr/bin/env bash
# The packages as a user gets them. scripts/package.sh makes them twice from scratch, and the two
# runs give the same bytes; each package holds exactly its files, for its machine; the Linux
# archive unpacked into an empty folder, and the win32 and win64 demo zips unpacked and run under
# Wine in a fresh prefix, find the README's example hits, the demo also with the DLL of the
# plug-in zip beside quillbox.exe. Run from the test command (scripts/run-tests.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
source scripts/wine-env.sh

work=$root/build-package-test
rm -rf "$work"
mkdir -p "$work"
version=$(sed -n 's/^project(FileFind VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
failures=0
fail() {
  echo "package test: FAILED: $*" >&2
  failures=$((failures + 1))
}

for run in first second; do
  rm -rf build-package-linux build-package-win32 build-package-win64
  DIST=$work/$run bash scripts/package.sh
done
if ! cmp -s "$work/first/SHA256SUMS" "$work/second/SHA256SUMS"; then
  fail "two builds of one commit gave other bytes:"
  diff "$work/first/SHA256SUMS" "$work/second/SHA256SUMS" >&2 || true
fi
(cd "$work/first" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not fit the packages"
dist=$work/first

# The files of a package, one per line, sorted; folders left out.
files_of() {
  case $1 in
  *.zip) python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$1" ;;
  *.tar.gz) tar tzf "$1" ;;
  *.deb) dpkg-deb -c "$1" | awk '{ print $6 }' ;;
  esac | grep -v '/$' | LC_ALL=C sort
}

expect_files() {
  local package=$dist/$1
  shift
  if [ ! -f "$package" ]; then
    fail "no package $(basename "$package")"
    return
  fi
  local expected
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
  if [ "$(files_of "$package")" != "$expected" ]; then
    fail "$(basename "$package") holds other files than expected (< expected, > held):"
    diff <(echo "$expected") <(files_of "$package") >&2 || true
  fi
}

texts=(CHANGELOG.md LICENSE.txt README.txt)
for bits in 32 64; do
  expect_files "FileFind-$version-win$bits.zip" FileFind.dll "${texts[@]}"
  expect_files "quillbox-demo-$version-win$bits.zip" FileFind.dll quillbox.exe "${texts[@]}"
done
arch=$(uname -m)
linuxFiles=(bin/quillbox bin/rxtool lib/filefind/libfilefind.so lib/filefind/libtoolkit.so
  share/doc/FileFind/CHANGELOG.md share/doc/FileFind/LICENSE share/doc/FileFind/README.md)
expect_files "FileFind-$version-linux-$arch.tar.gz" "${linuxFiles[@]}"
debArch=$(dpkg --print-architecture)
expect_files "filefind_${version}_$debArch.deb" "${linuxFiles[@]/#/./usr/}"

# The README's first command and the hits it shows (tests/host/readme_sample_test.sh reads them
# the same way).
command=$(grep -m1 '^\./quillbox find ' README.md)
sample=$(awk -v shown="\$ $command" '$0 == shown { on = 1; next } on && /^```/ { exit } on' README.md)
eval "set -- ${command#./quillbox }"
findArgs=("$@")

expect_sample() {
  local where=$1 actual=$2
  if [ "$actual" != "$sample" ]; then
    fail "$where does not print the README's hits (< README, > printed):"
    diff <(echo "$sample") <(echo "$actual") >&2 || true
  fi
}

mkdir -p "$work/linux"
tar xzf "$dist/FileFind-$version-linux-$arch.tar.gz" -C "$work/linux"
expect_sample "the unpacked Linux quillbox" "$("$work/linux/bin/quillbox" "${findArgs[@]}")"

# Windows prints the folder's path with backslashes.
xvfb_start
trap 'xvfb_stop' EXIT
for bits in 32 64; do
  folder=$work/demo-win$bits
  prefix=$work/wineprefix-win$bits
  mkdir -p "$folder"
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$dist/quillbox-demo-$version-win$bits.zip" "$folder"
  wine_prefix_setup "$prefix" "win$bits"
  expect_sample "the win$bits demo's quillbox.exe" \
    "$(bash scripts/wine-run.sh "$prefix" "$folder/quillbox.exe" "${findArgs[@]}" | tr '\\' /)"
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("FileFind.dll", sys.argv[2])' \
    "$dist/FileFind-$version-win$bits.zip" "$folder"
  expect_sample "the win$bits demo with the plug-in zip's FileFind.dll" \
    "$(bash scripts/wine-run.sh "$prefix" "$folder/quillbox.exe" "${findArgs[@]}" | tr '\\' /)"
  if ! x86_64-w64-mingw32-objdump -f "$folder/FileFind.dll" | grep -q "pei-$([ $bits = 32 ] && echo i386 || echo x86-64)"; then
    fail "the win$bits FileFind.dll is not a $bits-bit DLL"
  fi
  wine_server_stop "$prefix"
done

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "package test: every package made twice with the same bytes, holding its files, finding the README's hits"
ls -l "$dist"
