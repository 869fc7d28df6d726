#!/usr/bin/env bash
# Builds the engine's libFuzzer harness (fuzz/RegexFuzzer.cpp) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs it from the committed corpus (fuzz/corpus)
# with the syntax's dictionary for a bounded time. Any crash, sanitizer report, leak, input that
# runs past its time limit or memory limit fails this script; the input is kept in
# build-fuzz/findings/. Options (environment): FUZZ_SECONDS (default 60), FUZZ_TIMEOUT (seconds
# per input, default 10), FUZZ_RSS_MB (default 2048).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=${FUZZ_SECONDS:-60}
timeout=${FUZZ_TIMEOUT:-10}
rss_mb=${FUZZ_RSS_MB:-2048}
build=build-fuzz
fuzzer=$build/fuzz/regex_fuzzer

# The harness is a target of the project's own build, configured for clang with the fuzzer's
# coverage (FILEFIND_FUZZ), so that it takes the engine's sources as the build chooses them.
echo "run-fuzz: building $fuzzer"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFILEFIND_FUZZ=ON >/dev/null
cmake --build "$build" --target regex_fuzzer -j "$(nproc)" >/dev/null
mkdir -p "$build/corpus" "$build/findings"

echo "run-fuzz: fuzzing for ${seconds}s from fuzz/corpus (new inputs go to $build/corpus)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if ! "$fuzzer" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss_mb" \
  -dict=fuzz/regex.dict -artifact_prefix="$build/findings/" -print_final_stats=1 \
  "$build/corpus" fuzz/corpus; then
  echo "run-fuzz: FAILED; the input is in $build/findings/" >&2
  exit 1
fi
echo "run-fuzz: clean"
