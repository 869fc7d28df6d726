// The scans of FastScanKernels.h 16 places at a time with SSE2, which every x86-64 processor has
// and a 32-bit x86 build enables for these functions only (the choice in FastScan.cpp asks the
// processor first). Entry point: Sse2Kernels. Tests: tests/plugins/FastScanTest.cpp
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

#define FAST_SCAN_TARGET __attribute__((target("sse2")))

namespace {

struct TSse2 {
  using Vector = __m128i;
  static constexpr size_t kWidth = 16;
  FAST_SCAN_TARGET static Vector Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  FAST_SCAN_TARGET static Vector Splat(char c) { return _mm_set1_epi8(c); }
  FAST_SCAN_TARGET static Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
  FAST_SCAN_TARGET static uint32_t EqualMask(Vector a, Vector b) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
  }
  // Without POPCNT: the bits summed in pairs, nibbles, then bytes, and the bytes by a multiply.
  FAST_SCAN_TARGET static size_t PopCount64(uint64_t mask) {
    mask = mask - ((mask >> 1) & 0x5555555555555555ULL);
    mask = (mask & 0x3333333333333333ULL) + ((mask >> 2) & 0x3333333333333333ULL);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<size_t>((mask * 0x0101010101010101ULL) >> 56);
  }
};

} // namespace

#include "plugins/FastScanKernels.h"

namespace fast_scan {

const TScanKernels* Sse2Kernels() {
  return &kernels::KernelsOf<TSse2>("sse2");
}

} // namespace fast_scan

#endif
