// The set of scans of one vector width: the kernels of LineScanKernels.h, ClassScanKernels.h
// and LiteralScanKernels.h for the traits V (VectorTraits.h). Included by ScanSse2.cpp and
// ScanAvx2.cpp, each after defining BYTE_SCAN_TARGET. Tests: tests/plugins/ByteScan/.
#pragma once

#include "ClassScanKernels.h"
#include "LineScanKernels.h"
#include "LiteralScanKernels.h"
#include "ScanKernels.h"

namespace byte_scan::kernels {
namespace {

template <typename V>
const TScanKernels& KernelsOf(const char* name) {
  static const TScanKernels kernels = {name,
                                       &CountLineBreaks<V>,
                                       &FindLineBreak<V>,
                                       &FindLastLineBreak<V>,
                                       &FindPhrase<V>,
                                       &byte_scan::kernels::FindFilteredStartWide<V>,
                                       &byte_scan::kernels::FindLiteralFolded<V>};
  return kernels;
}

} // namespace
} // namespace byte_scan::kernels
