// The kernel sets of every level that this processor runs, for the byte scans' tests, which
// check each level against plain loops.
#pragma once

#include "plugins/ByteScan/ScanKernels.h"

#include <vector>

inline std::vector<const fast_scan::TScanKernels*> RunnableKernels() {
  using fast_scan::TScanLevel;
  std::vector<const fast_scan::TScanKernels*> all;
  for (const TScanLevel level : {TScanLevel::Portable, TScanLevel::Sse2, TScanLevel::Avx2})
    if (const fast_scan::TScanKernels* kernels = fast_scan::KernelsFor(level))
      all.push_back(kernels);
  return all;
}
