// The scans of KernelSet.h 16 places at a time with SSE2, which every x86-64 processor has and a
// 32-bit x86 build enables for these functions only (the choice in ScanKernels.cpp asks the
// processor first). Entry point: Sse2Kernels. Tests: tests/plugins/ByteScan/.
#if defined(__x86_64__) || defined(__i386__)

#define BYTE_SCAN_WITH_SSE2
#include "VectorTraits.h"

#define BYTE_SCAN_TARGET BYTE_SCAN_SSE2_TARGET
#include "KernelSet.h"

namespace byte_scan {

const TScanKernels* Sse2Kernels() {
  return &kernels::KernelsOf<byte_scan::TSse2>("sse2");
}

} // namespace byte_scan

#endif
