# The steps of a quiet command, sourced by scripts/run-tests.sh: each step prints one line with
# its result and time, its whole output goes to the log, and a failing step's output is printed
# in full. A step that runs for long says every minute that it is still running. When the
# script exits, the steps are summed up and the log is named; the exit status is 1 when a step
# failed (or the status of whatever failed after the steps).
#   steps_begin LOG           start the log
#   run_step NAME COMMAND...  one step; adding a step to a script is one such line
#   run_suites BUILD PREFIX   one step per test suite (ctest label) of a build
#   stop_if_failed            end the script here when a step has failed
# `jobs` is how many builds and tests run at once: $JOBS, or every processor.

jobs=${JOBS:-$(nproc)}
steps_log=
steps_run=0
steps_failed=0
steps_started=$EPOCHREALTIME

# Microseconds since the epoch.
now_us() {
  local t=$EPOCHREALTIME
  echo $((10#${t/./}))
}

# "12.3 s" for a start in microseconds.
elapsed_since() {
  local tenths=$((($(now_us) - $1) / 100000))
  printf '%d.%d s' $((tenths / 10)) $((tenths % 10))
}

steps_begin() {
  steps_log=$1
  mkdir -p "$(dirname "$steps_log")"
  : >"$steps_log"
  steps_started=$(now_us)
  trap steps_end EXIT
}

# Says every minute that the step is still running, until it is killed.
tick_while_running() {
  local name=$1 minutes=0
  # The sleep keeps no stream of the command open, so that nothing waits for it once killed.
  while sleep 60 </dev/null >/dev/null 2>&1; do
    minutes=$((minutes + 1))
    printf '  ...   %-36s still running (%d min)\n' "$name" "$minutes"
  done
}

run_step() {
  local name=$1
  shift
  local output status=0 start ticker
  output=$(mktemp)
  start=$(now_us)
  printf '\n=== %s: %s\n' "$name" "$*" >>"$steps_log"
  tick_while_running "$name" &
  ticker=$!
  "$@" >"$output" 2>&1 || status=$?
  kill "$ticker" 2>/dev/null
  wait "$ticker" 2>/dev/null || true
  cat "$output" >>"$steps_log"
  steps_run=$((steps_run + 1))
  if [ "$status" -eq 0 ]; then
    printf '  ok    %-36s %8s\n' "$name" "$(elapsed_since "$start")"
  else
    steps_failed=$((steps_failed + 1))
    printf '  FAIL  %-36s %8s (exit status %d)\n' "$name" "$(elapsed_since "$start")" "$status"
    # Everything but the lines of tests that passed, indented under the step's line.
    grep -v -E '^ *Start +[0-9]+: |Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$output" |
      sed 's/^/        /' || true
  fi
  rm -f "$output"
}

# Each skipped test of the last ctest run in BUILD, with the reason that it gave.
note_skipped_tests() {
  local build=$1
  local log="$build/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || return 0
  # Tests skipped for the same reason are one line: the first of them and how many more.
  awk '
    /^\[ RUN      \] / { test = $4 }
    / Skipped$/ && test != "" {
      getline reason
      if (!(reason in count)) { order[++reasons] = reason; first[reason] = test }
      count[reason]++
    }
    END {
      for (i = 1; i <= reasons; i++) {
        r = order[i]
        more = count[r] > 1 ? sprintf(" and %d more", count[r] - 1) : ""
        printf "        skipped: %s%s (%s)\n", first[r], more, r
      }
    }
  ' "$log"
}

# The test suites are the labels that tests/CMakeLists.txt gives each test folder; tests without
# a label form the suite "other", so none is left out. The fuzzing is a step of its own.
test_suites=(toolkit synedit system engine plugins host)

run_suites() {
  local build=$1 prefix=$2 suite all
  all=$(
    IFS='|'
    echo "${test_suites[*]}"
  )
  for suite in "${test_suites[@]}"; do
    run_step "$prefix: $suite tests" ctest --test-dir "$build" -L "^$suite\$" --output-on-failure \
      --no-tests=error -j "$jobs"
    note_skipped_tests "$build"
  done
  run_step "$prefix: other tests" ctest --test-dir "$build" -LE "^($all|fuzz)\$" --output-on-failure \
    --no-tests=ignore -j "$jobs"
  note_skipped_tests "$build"
}

stop_if_failed() {
  if [ "$steps_failed" -gt 0 ]; then
    exit 1
  fi
}

steps_end() {
  local status=$?
  trap - EXIT
  if [ "$steps_failed" -gt 0 ] && [ "$status" -eq 0 ]; then
    status=1
  fi
  local verdict="all passed"
  if [ "$status" -ne 0 ]; then
    verdict="FAILED ($steps_failed of $steps_run steps failed)"
  fi
  printf '\n%s steps in %s: %s\nFull log: %s\n' "$steps_run" "$(elapsed_since "$steps_started")" \
    "$verdict" "$steps_log"
  exit "$status"
}
