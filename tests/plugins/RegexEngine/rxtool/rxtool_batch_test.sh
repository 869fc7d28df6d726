#!/usr/bin/env bash
# Checks rxtool's batch protocol byte for byte (batch_input.txt against batch_expected.txt), the
# limit of 100000 matches per case, the flush after every answer, and the exit codes.
# Usage: rxtool_batch_test.sh RXTOOL DATA_DIR
set -euo pipefail
rxtool=$1
data=$2
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

expect_exit() {
  local expected=$1
  shift
  local actual=0
  "$@" >/dev/null 2>&1 || actual=$?
  [[ $actual == "$expected" ]] || fail "exit code $actual (expected $expected): rxtool ${*:2}"
}

# Answers, byte for byte.
if ! diff -u "$data/batch_expected.txt" <("$rxtool" --batch <"$data/batch_input.txt"); then
  fail "batch answers differ from batch_expected.txt"
fi

# A case stops after 100000 matches: "x*" has an empty match at each of 200001 positions.
subject=$(head -c 200000 /dev/zero | tr '\0' 'a')
answer=$(printf '\tx*\t%s\n' "$subject" | "$rxtool" --batch)
[[ $(wc -l <<<"$answer") == 100001 ]] || fail "the match limit: $(wc -l <<<"$answer") lines"
[[ $(tail -n 1 <<<"$answer") == $'END\t100000' ]] || fail "the match limit: last line"
[[ $(sed -n 100000p <<<"$answer") == $'M\t100000\t100000\t0' ]] || fail "the last match line"

# Every answer arrives before the next case is sent.
coproc batch { "$rxtool" --batch; }
batch_pid=$batch_PID
printf '\tb\tabcb\n' >&"${batch[1]}"
for expected in $'M\t1\t2\t1' $'M\t2\t4\t1' $'END\t2'; do
  line=
  read -r -t 10 line <&"${batch[0]}" || true
  [[ $line == "$expected" ]] || fail "answer not flushed: got '$line', expected '$expected'"
done
exec {batch[1]}>&-
wait "$batch_pid" || fail "rxtool --batch exit code $?"

# Exit codes: 0 a match, 1 no match, 2 a rejected pattern or bad usage.
expect_exit 0 "$rxtool" b "$data/batch_input.txt"
expect_exit 1 "$rxtool" zzz "$data/batch_input.txt"
expect_exit 2 "$rxtool" 'a)' "$data/batch_input.txt"
expect_exit 2 "$rxtool" a "$data/no such file"
expect_exit 2 "$rxtool"
expect_exit 2 "$rxtool" --flags q a "$data/batch_input.txt"
expect_exit 2 "$rxtool" --unknown a
expect_exit 2 "$rxtool" --batch extra
expect_exit 2 "$rxtool" --dump '[a'
expect_exit 0 "$rxtool" --dump '(a|b)*c'
expect_exit 0 "$rxtool" --help
expect_exit 2 "$rxtool" --version --plan a

# The version is the project's.
version=$(sed -n 's/^project(FileFind VERSION \([0-9.]*\) .*/\1/p' "$data/../../../../CMakeLists.txt")
if [ "$("$rxtool" --version)" != "rxtool (File Find) $version" ]; then
  echo "FAIL: rxtool --version printed '$("$rxtool" --version)', the project's version is $version"
  failures=$((failures + 1))
fi
expect_exit 2 "$rxtool" --plan '[a'
expect_exit 2 "$rxtool" --plan a b
expect_exit 2 "$rxtool" --plan --dump a

# The plan mode lists the plan, one fact a line.
expected_plan=$'start: prefix-literals
prefix literals: "ab1" (either case) (whole) "ab2" (either case) (whole)
line literal runs: none\npivot runs: no\npivot stages: none
required literals: "ab1" (either case) "ab2" (either case)\nskips leading run: no\nword starts only: no
repeated first char at: none\nrepeated run check: no\nmatches within lines: yes
max match length: 3
automaton: no'
[[ $("$rxtool" --plan --flags i 'ab[12]') == "$expected_plan" ]] || fail "plan output of ab[12]"

# The search mode reads standard input when no FILE is given.
[[ $(printf 'xaby' | "$rxtool" '(a)b') == $'match 1 at 2 length 2: "ab"\n  group 1 at 2 length 1: "a"' ]] ||
  fail "search output for standard input"

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "rxtool batch protocol: all checks passed"
