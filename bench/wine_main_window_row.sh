#!/usr/bin/env bash
# The Windows host's rows, measured under Wine in the 32-bit build: 100,000 hits through the main
# window (`quillbox.exe demo --time`: from the click on Find until the results list shows every
# hit) against `quillbox.exe find` printing the same hits to a file (the whole process). Target:
# the main window takes at most 2x the time of find. Median of BENCH_RUNS runs (default 3) each;
# the row goes to standard output and to bench/out/wine_main_window_row.txt. Options (environment):
# BENCH_RUNS, BENCH_SKIP_BUILD=1 (use build-win32 as it is).
#   bash bench/wine_main_window_row.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build-win32
out=bench/out/wine
hits=100000

if [ "${1:-}" != --inside ]; then
  if [ "${BENCH_SKIP_BUILD:-0}" != 1 ]; then
    bash scripts/install-deps.sh --windows
    bash scripts/build-windows.sh win32
  fi
  mkdir -p "$out"
  # One hit on each line, in a file of its own folder.
  if [ ! -s "$out/hits-$hits.txt" ]; then
    python3 -c "
import sys
with open(sys.argv[1], 'w') as f:
    for i in range(int(sys.argv[2])):
        f.write('line %d holds a needle and more text after it\n' % i)
" "$out/hits-$hits.txt" "$hits"
  fi
  exec bash scripts/wine-session.sh "$build" bash bench/wine_main_window_row.sh --inside
fi

source scripts/wine-env.sh
wine_env "$build/wineprefix"
runs=${BENCH_RUNS:-3}
exe=$build/host/quillbox.exe
# Wine maps / to Z:, and quillbox.exe takes Windows names.
folder="Z:$(realpath "$out" | tr / '\\')"
options=(--folder "$folder" --file-type "hits-$hits.txt" needle)

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

find_times=()
window_times=()
for run in $(seq "$runs"); do
  start=$(now_ms)
  wine "$exe" find "${options[@]}" >"$out/find.txt"
  find_times+=($(($(now_ms) - start)))
  printed=$(wc -l <"$out/find.txt")
  [ "$printed" -eq "$hits" ] || { echo "wine_main_window_row: find printed $printed hits, not $hits" >&2; exit 1; }

  wine "$exe" demo --time "${options[@]}" >"$out/demo.txt"
  shown=$(sed -n 's/^results\t//p' "$out/demo.txt")
  [ "$shown" = "$hits" ] || { echo "wine_main_window_row: the main window shows $shown hits, not $hits" >&2; exit 1; }
  window_times+=($(sed -n 's/^elapsed-ms\t//p' "$out/demo.txt"))
  echo "wine_main_window_row: run $run: find ${find_times[-1]} ms, main window ${window_times[-1]} ms" >&2
done

find_ms=$(printf '%s\n' "${find_times[@]}" | median)
window_ms=$(printf '%s\n' "${window_times[@]}" | median)
ratio=$(awk -v a="$window_ms" -v b="$find_ms" 'BEGIN {printf "%.2f", a / b}')
state=$(awk -v r="$ratio" 'BEGIN {print (r <= 2.0 ? "met" : "MISSED")}')
{
  echo "| Row (Wine, i686, median of $runs) | main window | find to a file | ratio | target <= 2x |"
  echo "|---|---|---|---|---|"
  echo "| $hits hits of one phrase in one file | $window_ms ms | $find_ms ms | ${ratio}x | $state |"
} | tee bench/out/wine_main_window_row.txt
[ "$state" = met ]
