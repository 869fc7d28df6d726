// The scans of KernelSet.h 32 places at a time with AVX2 (and POPCNT, which every AVX2 processor
// has), enabled for these functions only; ScanKernels.cpp runs them only where the processor and
// the system support AVX2. A Windows build assembles this file with unaligned vector moves
// (VectorTraits.h says why). Entry point: Avx2Kernels. Tests: tests/plugins/ByteScan/.
#if defined(__x86_64__) || defined(__i386__)

#define BYTE_SCAN_WITH_AVX2
#include "VectorTraits.h"

#define BYTE_SCAN_TARGET BYTE_SCAN_AVX2_TARGET
#include "KernelSet.h"

namespace byte_scan {

const TScanKernels* Avx2Kernels() {
  return &kernels::KernelsOf<byte_scan::TAvx2>("avx2");
}

} // namespace byte_scan

#endif
