// FindFilteredStart 32 places at a time with AVX2, enabled for these functions only; built on
// x86-64 systems other than Windows (whose compilers do not align the stack for spilled AVX
// registers), and called only where the processor has AVX2 (ByteClassScan.cpp).
// Entry point: FindFilteredStartAvx2. Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#if defined(__x86_64__) && !defined(_WIN32)

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

#define BYTE_CLASS_SCAN_TARGET __attribute__((target("avx2")))

namespace {

struct TAvx2 {
  using Vector = __m256i;
  static constexpr size_t kWidth = 32;
  BYTE_CLASS_SCAN_TARGET static Vector Load(const char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  BYTE_CLASS_SCAN_TARGET static Vector Splat(char c) { return _mm256_set1_epi8(c); }
  BYTE_CLASS_SCAN_TARGET static Vector Zero() { return _mm256_setzero_si256(); }
  BYTE_CLASS_SCAN_TARGET static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
  BYTE_CLASS_SCAN_TARGET static Vector Sub(Vector a, Vector b) { return _mm256_sub_epi8(a, b); }
  BYTE_CLASS_SCAN_TARGET static Vector Min(Vector a, Vector b) { return _mm256_min_epu8(a, b); }
  BYTE_CLASS_SCAN_TARGET static Vector Equal(Vector a, Vector b) { return _mm256_cmpeq_epi8(a, b); }
  BYTE_CLASS_SCAN_TARGET static uint32_t Mask(Vector a) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(a));
  }
};

} // namespace

#include "ByteClassScanKernels.h"

namespace byte_class_scan {

const char* FindFilteredStartAvx2(const char* from, const char* to, const TStartFilter& filter) {
  return kernels::FindFilteredStartWide<TAvx2>(from, to, filter);
}

} // namespace byte_class_scan

#endif
