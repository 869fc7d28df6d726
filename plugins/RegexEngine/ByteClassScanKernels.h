// The vector loop of FindFilteredStart written once for any width. A file that includes this
// header first defines BYTE_CLASS_SCAN_TARGET (the attribute that enables its instructions) and a
// struct W with Vector, kWidth (16 or 32), Load, Splat, Zero, Or, Sub, Min (unsigned bytes),
// Equal and Mask (one bit per place, place 0 lowest), all BYTE_CLASS_SCAN_TARGET, in its own
// unnamed namespace; everything here is in an unnamed namespace too, so the copies of two
// widths never merge. Used by ByteClassScanSse2.cpp and ByteClassScanAvx2.cpp.
// Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#pragma once

#include "ByteClassScan.h"

#include <cstddef>
#include <cstdint>

namespace byte_class_scan {

// The portable loop, which the vector loops run on the last places (ByteClassScan.cpp).
const char* FindFilteredStartPortable(const char* from, const char* to, const TStartFilter& filter);

namespace kernels {
namespace {

// A class's tests, each value splatted across a vector once per scan.
template <typename W>
struct TClassVectors {
  int count = 0;
  typename W::Vector orMask[kMaxByteTests];
  typename W::Vector low[kMaxByteTests];
  typename W::Vector span[kMaxByteTests];
};

template <typename W>
BYTE_CLASS_SCAN_TARGET inline TClassVectors<W> SplatClass(const TByteClass& byteClass) {
  TClassVectors<W> vectors;
  vectors.count = byteClass.count;
  for (int i = 0; i < byteClass.count; ++i) {
    vectors.orMask[i] = W::Splat(static_cast<char>(byteClass.tests[i].orMask));
    vectors.low[i] = W::Splat(static_cast<char>(byteClass.tests[i].low));
    vectors.span[i] = W::Splat(static_cast<char>(byteClass.tests[i].span));
  }
  return vectors;
}

// One bit per place whose byte is in the class: (b | orMask) - low is at most span exactly when
// the unsigned minimum of the two is the difference itself.
template <typename W>
BYTE_CLASS_SCAN_TARGET inline uint32_t ClassMask(typename W::Vector bytes,
                                                 const TClassVectors<W>& vectors) {
  typename W::Vector taken = W::Zero();
  for (int i = 0; i < vectors.count; ++i) {
    const typename W::Vector difference = W::Sub(W::Or(bytes, vectors.orMask[i]), vectors.low[i]);
    taken = W::Or(taken, W::Equal(W::Min(difference, vectors.span[i]), difference));
  }
  return W::Mask(taken);
}

template <typename W>
BYTE_CLASS_SCAN_TARGET const char* FindFilteredStartWide(const char* from, const char* to,
                                                         const TStartFilter& filter) {
  const TClassVectors<W> first = SplatClass<W>(filter.classes[0]);
  const TClassVectors<W> second = SplatClass<W>(filter.classes[filter.count > 1 ? 1 : 0]);
  const size_t firstOffset = filter.offsets[0];
  const size_t secondOffset = filter.offsets[filter.count > 1 ? 1 : 0];
  for (; to - from >= static_cast<ptrdiff_t>(W::kWidth); from += W::kWidth) {
    uint32_t mask = ClassMask<W>(W::Load(from + firstOffset), first);
    if (mask != 0 && filter.count > 1)
      mask &= ClassMask<W>(W::Load(from + secondOffset), second);
    if (mask != 0)
      return from + __builtin_ctz(mask);
  }
  return FindFilteredStartPortable(from, to, filter);
}

} // namespace
} // namespace kernels
} // namespace byte_class_scan
