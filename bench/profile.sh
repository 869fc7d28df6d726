#!/usr/bin/env bash
# Shows where `quillbox find` spends its time on the benchmark corpus: samples one run with perf
# (software cpu-clock, which works in VMs without hardware counters) and prints the hottest
# symbols. Run bench/run.sh once first. Usage: bench/profile.sh [find options] [--] PHRASE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

quillbox=build-bench/host/quillbox
[ -x "$quillbox" ] || { echo "profile: no $quillbox; run bench/run.sh first" >&2; exit 1; }
[ -d bench/corpus ] || { echo "profile: no bench/corpus; run bench/run.sh first" >&2; exit 1; }
[ $# -gt 0 ] || { echo "usage: bench/profile.sh [find options] [--] PHRASE" >&2; exit 1; }
command -v perf >/dev/null 2>&1 || { echo "profile: perf is not installed" >&2; exit 1; }

mkdir -p bench/out
data=bench/out/profile.perf
perf record -q -e cpu-clock -F 2000 -o "$data" -- \
  "$quillbox" find --folder bench/corpus "$@" | cat >/dev/null
perf report -i "$data" --no-children --sort dso,symbol --stdio 2>/dev/null |
  grep -v '^#' | grep '%' | head -n 20
