// The kernel sets of every level that this processor runs, for the byte scans' tests, which
// check each level against plain loops.
#pragma once

#include "plugins/ByteScan/ScanKernels.h"

#include <vector>

inline std::vector<const byte_scan::TScanKernels*> RunnableKernels() {
  using byte_scan::TScanLevel;
  std::vector<const byte_scan::TScanKernels*> all;
  for (const TScanLevel level : {TScanLevel::Portable, TScanLevel::Sse2, TScanLevel::Avx2})
    if (const byte_scan::TScanKernels* kernels = byte_scan::KernelsFor(level))
      all.push_back(kernels);
  return all;
}
