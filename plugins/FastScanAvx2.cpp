// The scans of FastScanKernels.h 32 places at a time with AVX2 (and POPCNT, which every AVX2
// processor has), enabled for these functions only; FastScan.cpp runs them only where the
// processor and the system support AVX2. Entry point: Avx2Kernels.
// Tests: tests/plugins/FastScanTest.cpp
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define FAST_SCAN_TARGET __attribute__((target("avx2,popcnt")))

namespace {

struct TAvx2 {
  using Vector = __m256i;
  static constexpr size_t kWidth = 32;
  FAST_SCAN_TARGET static Vector Load(const char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  FAST_SCAN_TARGET static Vector Splat(char c) { return _mm256_set1_epi8(c); }
  FAST_SCAN_TARGET static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
  FAST_SCAN_TARGET static uint32_t EqualMask(Vector a, Vector b) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, b)));
  }
  FAST_SCAN_TARGET static size_t PopCount64(uint64_t mask) {
    return static_cast<size_t>(__builtin_popcountll(mask));
  }
};

} // namespace

#include "plugins/FastScanKernels.h"

namespace fast_scan {

const TScanKernels* Avx2Kernels() {
  return &kernels::KernelsOf<TAvx2>("avx2");
}

} // namespace fast_scan

#endif
