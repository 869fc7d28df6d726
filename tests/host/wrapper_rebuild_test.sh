#!/usr/bin/env bash
# `./quillbox` builds only when something it is built from changed since its last build: the
# wrapper runs in a copy of the repository's folders whose install script and `cmake` (first on
# PATH) only write down that they ran, and whose "build" makes a quillbox that echoes its
# arguments. Each call's set-up steps are compared with what the change asks for.
# Usage: wrapper_rebuild_test.sh ROOT
set -euo pipefail
root=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
repo="$work/repo"
steps="$work/steps.log"
mkdir -p "$repo" "$work/bin"
cp "$root/quillbox" "$repo/quillbox"
for folder in cmake host plugins toolkit synedit system tests bench; do
  mkdir -p "$repo/$folder"
  echo "# $folder" >"$repo/$folder/CMakeLists.txt"
done
mkdir -p "$repo/scripts" "$repo/tests/host" "$repo/plugins/RegexEngine"
echo "int main() {}" >"$repo/host/main.cpp"
echo "x" >"$repo/tests/host/SomeTest.cpp"
echo "x" >"$repo/plugins/RegexEngine/RegexMatcher.cpp"
echo "# root" >"$repo/CMakeLists.txt"
echo "# bench readme" >"$repo/bench/README.md"
cat >"$repo/scripts/install-deps.sh" <<EOF
echo install-deps >>"$steps"
EOF
cat >"$work/bin/cmake" <<EOF
#!/usr/bin/env bash
set -e
if [ "\$1" = --build ]; then
  echo build >>"$steps"
  mkdir -p "\$2/host"
  printf '#!/bin/sh\necho "quillbox \$*"\n' >"\$2/host/quillbox"
  chmod +x "\$2/host/quillbox"
  touch "\$2/host/libfilefind.so"
else
  echo configure >>"$steps"
  mkdir -p "$repo/build"
  touch "$repo/build/CMakeCache.txt" "$repo/build/Makefile"
fi
EOF
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH"

# File times run on a clock of their own, far in the past, so that a file system's coarse times
# cannot make a change look as old as the stamp: every file starts at its first tick, a change
# is stamped 5 s after the current tick, and after each call the stamp moves to the next tick.
tick=$(($(date +%s) - 100000))
find "$repo" -exec touch -d "@$tick" {} +
touch_later() {
  touch -d "@$((tick + 5))" "$@"
}
settle_stamp() {
  tick=$((tick + 10))
  if [ -f "$repo/build/quillbox-build.stamp" ]; then
    touch -d "@$tick" "$repo/build/quillbox-build.stamp"
  fi
}

failures=0
# Runs the wrapper once from another folder and compares the steps it took with `$1`.
expect_steps() {
  local expected=$1 why=$2 output
  : >"$steps"
  output=$(cd "$work" && bash "$repo/quillbox" find --folder x 'a phrase' 2>/dev/null)
  settle_stamp
  if [ "$output" != 'quillbox find --folder x a phrase' ]; then
    echo "$why: the wrapper did not run quillbox with the arguments: $output"
    failures=$((failures + 1))
  fi
  local actual
  actual=$(tr '\n' ' ' <"$steps")
  if [ "$actual" != "$expected" ]; then
    echo "$why: expected the steps '$expected', the wrapper took '$actual'"
    failures=$((failures + 1))
  fi
}

expect_steps "install-deps configure build " "the first call"
expect_steps "" "a second call with nothing changed"
expect_steps "" "a third call with nothing changed"
touch_later "$repo/host/main.cpp"
expect_steps "install-deps build " "a changed source"
expect_steps "" "the call after that build"
touch_later "$repo/plugins/RegexEngine/RegexMatcher.cpp"
expect_steps "install-deps build " "a changed source in a subfolder"
touch_later "$repo/CMakeLists.txt"
expect_steps "install-deps build " "a changed CMakeLists.txt"
touch_later "$repo/tests/host/CMakeLists.txt"
expect_steps "install-deps build " "a changed CMakeLists.txt of the tests"
touch_later "$repo/scripts/install-deps.sh"
expect_steps "install-deps build " "a changed script"
touch_later "$repo/quillbox"
expect_steps "install-deps build " "a changed wrapper"
touch_later "$repo/tests/host/SomeTest.cpp" "$repo/bench/README.md"
expect_steps "" "a changed test or benchmark file, which quillbox is not built from"
rm "$repo/host/main.cpp"
touch_later "$repo/host"
expect_steps "install-deps build " "a source removed"
rm "$repo/build/host/quillbox"
expect_steps "install-deps build " "a build without quillbox"
rm "$repo/build/host/libfilefind.so"
expect_steps "install-deps build " "a build without the plug-in"

# A failed build leaves no stamp: the next call builds again.
mv "$work/bin/cmake" "$work/bin/cmake.works"
printf '#!/bin/sh\necho build >>"%s"\nexit 1\n' "$steps" >"$work/bin/cmake"
chmod +x "$work/bin/cmake"
touch_later "$repo/host/CMakeLists.txt"
: >"$steps"
if (cd "$work" && bash "$repo/quillbox" find x >/dev/null 2>&1); then
  echo "a failed build: the wrapper did not fail"
  failures=$((failures + 1))
fi
mv -f "$work/bin/cmake.works" "$work/bin/cmake"
expect_steps "install-deps build " "the call after a failed build"
expect_steps "" "the call after that"

exit $((failures > 0))
