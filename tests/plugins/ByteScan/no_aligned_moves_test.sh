#!/usr/bin/env bash
# The AVX2 kernels of a Windows build hold AVX2 code and no aligned vector move, whose spill slot
# the Windows stack may leave misaligned (plugins/ByteScan/VectorTraits.h); non-temporal moves
# need aligned addresses too.
# Usage: no_aligned_moves_test.sh OBJDUMP LIBBYTESCAN.a
set -euo pipefail
objdump=$1
library=$2

# The disassembly of the library's AVX2 member only: from its header line to the next member's.
avx2=$("$objdump" -d "$library" | awk '/file format/ { inside = /ScanAvx2/ } inside')
if ! grep -q 'ymm' <<<"$avx2"; then
  echo "no AVX2 code found in the ScanAvx2 member of $library" >&2
  exit 1
fi
aligned=$(grep -E '\svmov(dqa|dqa32|dqa64|aps|apd|ntdq|ntdqa|ntps|ntpd)\s' <<<"$avx2" || true)
if [ -n "$aligned" ]; then
  echo "aligned vector moves in the AVX2 kernels:" >&2
  echo "$aligned" >&2
  exit 1
fi
echo "AVX2 kernels: $(grep -c 'ymm' <<<"$avx2") instructions on ymm registers, no aligned moves"
