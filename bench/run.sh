#!/usr/bin/env bash
# The whole benchmark in one command: installs the peers, builds in Release (build-bench/), makes
# the corpus and the shaped files, warms the page cache, runs the in-process and whole-process
# rows and writes the table to build/bench-results/RESULTS.md; `bench/run.sh --save` copies it to
# the tracked bench/RESULTS.md as well. Options (environment): BENCH_RUNS (default 5),
# BENCH_SKIP_INSTALL=1, BENCH_BINARY_FOLDER (a folder of binaries; default the system's
# shared-library folder, "none" to leave those rows out), BENCH_REAL_FOLDER (a folder of sources
# for the real-folder regex set; default the mingw-w64 include folder, "none" to leave it out),
# BENCH_TYPED_FOLDERS (the folders of the typed regex set, separated by ":"; default the mingw-w64
# include folder, /usr/include, /usr/lib/python3.11 and the log; "none" to leave the set out) and
# BENCH_TYPED_PATTERNS (the typed patterns to run, by name, separated by ","; default all) and
# BENCH_CORE (one core that every timed command keeps to, as `taskset -c` would; default any).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

save=0
for arg in "$@"; do
  case $arg in
  --save) save=1 ;;
  *)
    echo "usage: bench/run.sh [--save]" >&2
    exit 2
    ;;
  esac
done

runs=${BENCH_RUNS:-5}
build=build-bench
corpus=bench/corpus
shaped=bench/corpus-extra
log=bench/corpus-log
out=build/bench-results
results=$out/RESULTS.md
big_file=amalgamation.c
step="start"

trap 'echo "bench: FAILED during: $step (see the output above)" >&2' ERR

begin() {
  step=$1
  echo "== bench: $step"
}

begin "installing ripgrep, PCRE2, Google Benchmark and GNU time when missing"
if [ "${BENCH_SKIP_INSTALL:-0}" != 1 ]; then
  extra=(ripgrep libpcre2-dev time)
  command -v python3 >/dev/null 2>&1 || extra+=(python3)
  bash scripts/install-deps.sh "${extra[@]}"
fi
for tool in rg grep python3 /usr/bin/time; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench: $tool is not installed" >&2; exit 1; }
done

begin "building in Release ($build)"
mkdir -p "$out"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; false; }
# Building quillbox also builds the plug-in and places libfilefind.so beside it.
# At most 6 jobs: the machine is shared.
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6
cmake --build "$build" -j "$jobs" --target quillbox regex_bench shapes_bench
quillbox=$build/host/quillbox
regex_bench=$build/bench/regex_bench
shapes_bench=$build/bench/shapes_bench
for binary in "$quillbox" "$regex_bench" "$shapes_bench"; do
  [ -x "$binary" ] || { echo "bench: the build made no $binary" >&2; false; }
done

begin "making the corpus ($corpus)"
python3 bench/make_corpus.py --out "$corpus" --stamp "$out/corpus.stamp"

begin "making the shaped files ($shaped: one-line files, files of 0 to 10^6 hits)"
python3 bench/make_extra_corpus.py --out "$shaped" --stamp "$out/extra.stamp"

begin "making the log ($log: about 100 MB of the system's change logs)"
python3 bench/make_log_corpus.py --out "$log" --stamp "$out/log.stamp"

binary_folder=${BENCH_BINARY_FOLDER:-}
if [ -z "$binary_folder" ]; then
  for candidate in /usr/lib/x86_64-linux-gnu /usr/lib64 /usr/lib; do
    if [ -d "$candidate" ]; then
      binary_folder=$candidate
      break
    fi
  done
fi
[ "$binary_folder" != none ] || binary_folder=
real_folder=${BENCH_REAL_FOLDER:-/usr/share/mingw-w64/include}
if [ "$real_folder" = none ] || [ ! -d "$real_folder" ]; then
  [ "$real_folder" = none ] || echo "bench: no $real_folder: the real-folder rows are left out" >&2
  real_folder=
fi

# A missing folder is left to run_rows.py, which skips it with a note.
typed_default=/usr/share/mingw-w64/include:/usr/include:/usr/lib/python3.11:$log
typed_folders=()
IFS=: read -r -a typed_folders <<<"${BENCH_TYPED_FOLDERS:-$typed_default}"
[ "${typed_folders[*]}" != none ] || typed_folders=()
typed_options=()
for folder in "${typed_folders[@]}"; do
  typed_options+=(--typed-folder "$folder")
done
[ -z "${BENCH_TYPED_PATTERNS:-}" ] || typed_options+=(--typed-names "$BENCH_TYPED_PATTERNS")

begin "warming the page cache"
cat "$corpus"/* "$shaped"/* >/dev/null
for folder in "${typed_folders[@]}"; do
  [ ! -d "$folder" ] || find -L "$folder" -maxdepth 1 -type f -exec cat {} + >/dev/null 2>&1 || true
done
if [ -n "$binary_folder" ]; then
  find -L "$binary_folder" -maxdepth 1 -type f -exec cat {} + >/dev/null 2>&1 || true
fi

# Both case modes: the engine with the i modifier against PCRE2_CASELESS is the form's default.
# Each runs at least 0.2 s per repetition, so the two take about what one took at 0.3 s.
for mode in case-sensitive case-insensitive; do
  begin "in-process rows (regex_bench, $mode)"
  suffix=""
  mode_option=()
  if [ "$mode" = case-insensitive ]; then
    suffix="-i"
    mode_option=(--case-insensitive)
  fi
  "$regex_bench" --patterns=bench/patterns.tsv --buffer="$corpus/$big_file" --buffer-mib=20 \
    --std-regex-mib=2 "${mode_option[@]}" --counts-out="$out/counts$suffix.json" \
    --benchmark_min_time=0.2 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/inprocess$suffix.json" --benchmark_out_format=json
done

begin "whole-process rows and peak memory ($runs runs each)"
python3 bench/run_rows.py --quillbox "$quillbox" --corpus "$corpus" --big-file "$big_file" \
  --extra "$shaped" ${binary_folder:+--binary-folder "$binary_folder"} \
  ${real_folder:+--real-folder "$real_folder"} "${typed_options[@]}" \
  --patterns bench/patterns.tsv --runs "$runs" ${BENCH_CORE:+--core "$BENCH_CORE"} \
  --out "$out/process.json"

begin "writing $results (fails when a measurement failed)"
python3 bench/report.py --process "$out/process.json" --inprocess "$out/inprocess.json" \
  --counts "$out/counts.json" --inprocess-i "$out/inprocess-i.json" \
  --counts-i "$out/counts-i.json" --patterns bench/patterns.tsv --corpus "$corpus" \
  --out "$results"

begin "explosive shapes (shapes_bench), a section of $results"
python3 bench/shapes_section.py "$shapes_bench" "$results"

if [ "$save" = 1 ]; then
  begin "saving $results as bench/RESULTS.md"
  cp "$results" bench/RESULTS.md
fi
