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
fuzzer=$build/regex_fuzzer

mkdir -p "$build/corpus" "$build/findings"
sources=(fuzz/RegexFuzzer.cpp)
# The engine's sources of this platform, and the byte scans below it: the Windows side
# (*Win32.cpp) is for the mingw builds.
for source in plugins/RegexEngine/*.cpp plugins/ByteScan/*.cpp; do
  [[ $source == *Win32.cpp ]] || sources+=("$source")
done
echo "run-fuzz: building $fuzzer"
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=all -Iplugins/RegexEngine -Iplugins/ByteScan "${sources[@]}" -o "$fuzzer"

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
