// The vector loop of byte_scan::FindFilteredStart written once for any width of
// VectorTraits.h (W: Load, Splat, Zero, Or, Sub, Min, Equal, Mask). The including file defines
// BYTE_SCAN_TARGET first; everything here is in an unnamed namespace too, so the copies of two
// widths never merge. Used by KernelSet.h. Tests: tests/plugins/ByteScan/ClassScanTest.cpp.
#pragma once

#include "ByteClassScan.h"

#include <cstddef>
#include <cstdint>

namespace byte_scan {

namespace kernels {
namespace {

// A class's kTests tests, each value splatted across a vector once per scan; a fixed count lets
// the compiler keep them in registers and unroll the tests.
template <typename W, int kTests>
struct TClassVectors {
  typename W::Vector orMask[kTests];
  typename W::Vector low[kTests];
  typename W::Vector span[kTests];
};

template <typename W, int kTests>
BYTE_SCAN_TARGET inline TClassVectors<W, kTests> SplatClass(const TByteClass& byteClass) {
  TClassVectors<W, kTests> vectors;
  for (int i = 0; i < kTests; ++i) {
    vectors.orMask[i] = W::Splat(static_cast<char>(byteClass.tests[i].orMask));
    vectors.low[i] = W::Splat(static_cast<char>(byteClass.tests[i].low));
    vectors.span[i] = W::Splat(static_cast<char>(byteClass.tests[i].span));
  }
  return vectors;
}

// One bit per place whose byte is in the class: (b | orMask) - low is at most span exactly when
// the unsigned minimum of the two is the difference itself.
template <typename W, int kTests>
BYTE_SCAN_TARGET inline uint32_t ClassMask(typename W::Vector bytes,
                                           const TClassVectors<W, kTests>& vectors) {
  typename W::Vector taken = W::Zero();
  for (int i = 0; i < kTests; ++i) {
    const typename W::Vector difference = W::Sub(W::Or(bytes, vectors.orMask[i]), vectors.low[i]);
    taken = W::Or(taken, W::Equal(W::Min(difference, vectors.span[i]), difference));
  }
  return W::Mask(taken);
}

// The loop for a filter whose classes have kFirst and kSecond tests (kSecond 0: one class only).
template <typename W, int kFirst, int kSecond>
BYTE_SCAN_TARGET const char* FindFilteredStartFixed(const char* from, const char* to,
                                                    const TStartFilter& filter) {
  const TClassVectors<W, kFirst> first = SplatClass<W, kFirst>(filter.classes[0]);
  const TClassVectors<W, kSecond == 0 ? 1 : kSecond>
      second = SplatClass < W,
      kSecond == 0 ? 1 : kSecond > (filter.classes[kSecond == 0 ? 0 : 1]);
  const size_t firstOffset = filter.offsets[0];
  const size_t secondOffset = filter.offsets[kSecond == 0 ? 0 : 1];
  const size_t equalDistance = filter.equalDistance;
  const typename W::Vector equalOrMask = W::Splat(static_cast<char>(filter.equalOrMask));
  for (; to - from >= static_cast<ptrdiff_t>(W::kWidth); from += W::kWidth) {
    uint32_t mask = ClassMask<W, kFirst>(W::Load(from + firstOffset), first);
    if constexpr (kSecond > 0)
      mask &= ClassMask<W, kSecond>(W::Load(from + secondOffset), second);
    if (mask != 0 && equalDistance != 0)
      mask &= W::Mask(W::Equal(W::Or(W::Load(from), equalOrMask),
                               W::Or(W::Load(from + equalDistance), equalOrMask)));
    if (mask != 0)
      return from + __builtin_ctz(mask);
  }
  return FindFilteredStartPortable(from, to, filter);
}

template <typename W, int kFirst>
BYTE_SCAN_TARGET const char* FindFilteredStartWithFirst(const char* from, const char* to,
                                                        const TStartFilter& filter) {
  switch (filter.count > 1 ? filter.classes[1].count : 0) {
  case 1:
    return FindFilteredStartFixed<W, kFirst, 1>(from, to, filter);
  case 2:
    return FindFilteredStartFixed<W, kFirst, 2>(from, to, filter);
  case 3:
    return FindFilteredStartFixed<W, kFirst, 3>(from, to, filter);
  case 4:
    return FindFilteredStartFixed<W, kFirst, 4>(from, to, filter);
  default:
    return FindFilteredStartFixed<W, kFirst, 0>(from, to, filter);
  }
}

template <typename W>
BYTE_SCAN_TARGET const char* FindFilteredStartWide(const char* from, const char* to,
                                                   const TStartFilter& filter) {
  static_assert(kMaxByteTests == 4, "one loop per count of tests");
  switch (filter.classes[0].count) {
  case 1:
    return FindFilteredStartWithFirst<W, 1>(from, to, filter);
  case 2:
    return FindFilteredStartWithFirst<W, 2>(from, to, filter);
  case 3:
    return FindFilteredStartWithFirst<W, 3>(from, to, filter);
  case 4:
    return FindFilteredStartWithFirst<W, 4>(from, to, filter);
  default:
    return FindFilteredStartPortable(from, to, filter);
  }
}

} // namespace
} // namespace kernels
} // namespace byte_scan
