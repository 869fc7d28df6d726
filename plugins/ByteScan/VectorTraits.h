// The vector operations of the scans, once per width: TSse2 (16 places) and TAvx2 (32 places),
// each function carrying the target attribute that enables its instructions. Every kernel
// (LineScanKernels.h, ClassScanKernels.h, LiteralScanKernels.h) is written against these and
// built once per width, in ScanSse2.cpp and ScanAvx2.cpp. Tests: tests/plugins/ByteScan/.
//
// AVX2 on Windows. The 64-bit Windows ABI aligns the stack to 16 bytes, and a function with
// unwind tables (as every function of a Win64 build has) cannot realign it further, so mingw's GCC
// keeps spilled 256-bit registers in slots that are only 16-byte aligned. An aligned move
// (vmovdqa, vmovaps, vmovapd) to or from such a slot faults; every other VEX instruction accepts
// any address. So the AVX2 file of a Windows build is assembled with -muse-unaligned-vector-move,
// which encodes every aligned move as its unaligned form (as fast on aligned data on every AVX2
// processor): then no instruction of the file depends on the stack's alignment. The build sets
// that flag and BYTE_SCAN_UNALIGNED_VECTOR_MOVES together, in plugins/ByteScan/CMakeLists.txt
// only, and the check below refuses AVX2 traits in a Windows file built without them. A 32-bit
// build realigns its stack where a function needs it, and its SSE2 file is built with
// -mstackrealign, as Win32 guarantees a caller's stack only 4-byte alignment.
//
// Everything here is in an unnamed namespace and each file that includes it defines
// BYTE_SCAN_WITH_SSE2 or BYTE_SCAN_WITH_AVX2 first: an inline function with external linkage
// compiled with wider instructions could be merged with, and run in place of, a baseline copy.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(BYTE_SCAN_WITH_SSE2)
#include <emmintrin.h>
#endif
#if defined(BYTE_SCAN_WITH_AVX2)
#if defined(_WIN32) && !defined(BYTE_SCAN_UNALIGNED_VECTOR_MOVES)
#error "AVX2 kernels of a Windows build need -Wa,-muse-unaligned-vector-move (see above)"
#endif
#include <immintrin.h>
#endif

#define BYTE_SCAN_SSE2_TARGET __attribute__((target("sse2")))
#define BYTE_SCAN_AVX2_TARGET __attribute__((target("avx2,popcnt")))

namespace byte_scan {
namespace {

#if defined(BYTE_SCAN_WITH_SSE2)
struct TSse2 {
  using Vector = __m128i;
  static constexpr size_t kWidth = 16;
  BYTE_SCAN_SSE2_TARGET static Vector Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  BYTE_SCAN_SSE2_TARGET static Vector Splat(char c) { return _mm_set1_epi8(c); }
  BYTE_SCAN_SSE2_TARGET static Vector Zero() { return _mm_setzero_si128(); }
  BYTE_SCAN_SSE2_TARGET static Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
  BYTE_SCAN_SSE2_TARGET static Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
  BYTE_SCAN_SSE2_TARGET static Vector Sub(Vector a, Vector b) { return _mm_sub_epi8(a, b); }
  BYTE_SCAN_SSE2_TARGET static Vector Min(Vector a, Vector b) { return _mm_min_epu8(a, b); }
  BYTE_SCAN_SSE2_TARGET static Vector Equal(Vector a, Vector b) { return _mm_cmpeq_epi8(a, b); }
  // One bit per place, place 0 lowest.
  BYTE_SCAN_SSE2_TARGET static uint32_t Mask(Vector a) {
    return static_cast<uint32_t>(_mm_movemask_epi8(a));
  }
  BYTE_SCAN_SSE2_TARGET static uint32_t EqualMask(Vector a, Vector b) { return Mask(Equal(a, b)); }
  // Without POPCNT: the bits summed in pairs, nibbles, then bytes, and the bytes by a multiply.
  BYTE_SCAN_SSE2_TARGET static size_t PopCount64(uint64_t mask) {
    mask = mask - ((mask >> 1) & 0x5555555555555555ULL);
    mask = (mask & 0x3333333333333333ULL) + ((mask >> 2) & 0x3333333333333333ULL);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<size_t>((mask * 0x0101010101010101ULL) >> 56);
  }
};
#endif

#if defined(BYTE_SCAN_WITH_AVX2)
// POPCNT comes with every AVX2 processor; the choice of the kernels asks for both.
struct TAvx2 {
  using Vector = __m256i;
  static constexpr size_t kWidth = 32;
  BYTE_SCAN_AVX2_TARGET static Vector Load(const char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  BYTE_SCAN_AVX2_TARGET static Vector Splat(char c) { return _mm256_set1_epi8(c); }
  BYTE_SCAN_AVX2_TARGET static Vector Zero() { return _mm256_setzero_si256(); }
  BYTE_SCAN_AVX2_TARGET static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
  BYTE_SCAN_AVX2_TARGET static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
  BYTE_SCAN_AVX2_TARGET static Vector Sub(Vector a, Vector b) { return _mm256_sub_epi8(a, b); }
  BYTE_SCAN_AVX2_TARGET static Vector Min(Vector a, Vector b) { return _mm256_min_epu8(a, b); }
  BYTE_SCAN_AVX2_TARGET static Vector Equal(Vector a, Vector b) { return _mm256_cmpeq_epi8(a, b); }
  BYTE_SCAN_AVX2_TARGET static uint32_t Mask(Vector a) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(a));
  }
  BYTE_SCAN_AVX2_TARGET static uint32_t EqualMask(Vector a, Vector b) { return Mask(Equal(a, b)); }
  BYTE_SCAN_AVX2_TARGET static size_t PopCount64(uint64_t mask) {
    return static_cast<size_t>(__builtin_popcountll(mask));
  }
};
#endif

} // namespace
} // namespace byte_scan
