#!/usr/bin/env bash
# The Wine row of the benchmark: a no-hit plain search of 8,000 files (about 1 GB) through
# `quillbox.exe find`, against the least a Windows program must do for it (bench/WineMinimalReader.cpp:
# FindFirstFileA, CreateFileA, ReadFile of 256 KiB pieces, memchr), in the same Wine prefix, the
# commands taking turns; medians of BENCH_RUNS runs (default 5) after one warm-up run each.
# Target: quillbox.exe at most 1.3x the minimal reader. Builds the Windows targets when needed.
#   bash bench/wine_no_hit_row.sh [win32|win64 ...]      (both by default)
# Environment: BENCH_RUNS, WINE_BENCH_FOLDER (the folder of files; default build/wine-bench/files).
# Writes build/wine-bench/results.txt; exits 1 when a row misses its target or a run fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

runs=${BENCH_RUNS:-5}
out=build/wine-bench
files=${WINE_BENCH_FOLDER:-$out/files}
phrase=watchdog_timeout
target_ratio=1.3

# One target's rows, run inside its Wine session: prints "LABEL SECONDS_QUILLBOX SECONDS_READER".
inside() {
  local build=$1 folder=$2
  local prefix=$build/wineprefix
  local quillbox=(bash scripts/wine-run.sh "$prefix" "$build/host/quillbox.exe" find
    --folder "$folder" --file-type '*.*')
  local reader=(bash scripts/wine-run.sh "$prefix" "$build/bench/minimal_reader.exe" "$folder"
    "$phrase")
  local -A times=()
  for round in $(seq 0 "$runs"); do
    for label in default case-sensitive reader; do
      local command
      case $label in
      default) command=("${quillbox[@]}" "$phrase") ;;
      case-sensitive) command=("${quillbox[@]}" --case-sensitive "$phrase") ;;
      reader) command=("${reader[@]}") ;;
      esac
      local started ended status=0 output
      started=$(date +%s%N)
      output=$("${command[@]}" 2>&1) || status=$?
      ended=$(date +%s%N)
      # Both find nothing: quillbox says so with status 1, the reader counts 0 hits.
      if [ "$status" -ne 1 ]; then
        echo "wine_no_hit_row: '$label' ended with status $status: $output" >&2
        return 1
      fi
      # The first round warms the page cache and Wine's own files.
      [ "$round" -eq 0 ] || times[$label]+="$(((ended - started) / 1000000)) "
    done
  done
  local readerMedian
  readerMedian=$(median ${times[reader]})
  for label in default case-sensitive; do
    echo "$label $(median ${times[$label]}) $readerMedian"
  done
}

median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

if [ "${1:-}" = --inside ]; then
  shift
  inside "$@"
  exit
fi

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(win32 win64)
mkdir -p "$out"
python3 bench/make_wine_corpus.py --out "$files" --absent "$phrase"
folder="Z:$(realpath "$files" | tr / '\\')"

results=$out/results.txt
: >"$results"
missed=0
for target in "${targets[@]}"; do
  case $target in
  win32) compiler=i686-w64-mingw32-g++-posix ;;
  win64) compiler=x86_64-w64-mingw32-g++-posix ;;
  *)
    echo "wine_no_hit_row: unknown target $target (win32 or win64)" >&2
    exit 2
    ;;
  esac
  build=build-$target
  bash scripts/build-windows.sh "$target" >"$out/build-$target.log" 2>&1 ||
    { cat "$out/build-$target.log" >&2; exit 1; }
  mkdir -p "$build/bench"
  "$compiler" -O2 -Wall -Wextra -static -o "$build/bench/minimal_reader.exe" \
    bench/WineMinimalReader.cpp
  rows=$(bash scripts/wine-session.sh "$build" bash bench/wine_no_hit_row.sh --inside "$build" "$folder")
  while read -r label quillboxMs readerMs; do
    ratio=$(awk -v q="$quillboxMs" -v r="$readerMs" 'BEGIN { printf "%.2f", q / r }')
    verdict=met
    awk -v x="$ratio" -v t="$target_ratio" 'BEGIN { exit !(x > t) }' && verdict=MISSED
    [ "$verdict" = met ] || missed=1
    printf '%s no-hit plain search, 8,000 files (%s): quillbox.exe %.2f s, minimal reader %.2f s, %sx (target <= %sx: %s)\n' \
      "$target" "$label" "$(awk -v m="$quillboxMs" 'BEGIN { print m / 1000 }')" \
      "$(awk -v m="$readerMs" 'BEGIN { print m / 1000 }')" "$ratio" "$target_ratio" "$verdict" |
      tee -a "$results"
  done <<<"$rows"
done
exit "$missed"
