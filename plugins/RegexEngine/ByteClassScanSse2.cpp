// FindFilteredStart 16 places at a time with SSE2, built where SSE2 is the compiler's baseline
// (every x86-64 build); elsewhere this file holds nothing and ByteClassScan.cpp never calls it.
// Entry point: FindFilteredStartSse2. Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#if defined(__SSE2__)

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

#define BYTE_CLASS_SCAN_TARGET

namespace {

struct TSse2 {
  using Vector = __m128i;
  static constexpr size_t kWidth = 16;
  static Vector Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  static Vector Splat(char c) { return _mm_set1_epi8(c); }
  static Vector Zero() { return _mm_setzero_si128(); }
  static Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
  static Vector Sub(Vector a, Vector b) { return _mm_sub_epi8(a, b); }
  static Vector Min(Vector a, Vector b) { return _mm_min_epu8(a, b); }
  static Vector Equal(Vector a, Vector b) { return _mm_cmpeq_epi8(a, b); }
  static uint32_t Mask(Vector a) { return static_cast<uint32_t>(_mm_movemask_epi8(a)); }
};

} // namespace

#include "ByteClassScanKernels.h"

namespace byte_class_scan {

const char* FindFilteredStartSse2(const char* from, const char* to, const TStartFilter& filter) {
  return kernels::FindFilteredStartWide<TSse2>(from, to, filter);
}

} // namespace byte_class_scan

#endif
