// The vector loop of byte_scan::FindLiteralFolded written once for any width of
// VectorTraits.h; the including file defines BYTE_SCAN_TARGET first. Everything is in an unnamed
// namespace, so the copies of two widths never merge. Used by KernelSet.h.
// Tests: tests/plugins/ByteScan/LiteralScanTest.cpp.
#pragma once

#include "LiteralScan.h"

#include <cstddef>

namespace byte_scan::kernels {
namespace {

// kWidth starts are tested at a time on two of the literal's rarest chars, each in both the
// chars it matches, and only the starts that pass both are compared whole; the starts near the
// end, where a load would pass the range, go char by char.
template <typename V>
BYTE_SCAN_TARGET const char* FindLiteralFolded(const char* from, const char* to,
                                               const char* literal, size_t length, size_t rarest,
                                               const char* swapped) {
  if (static_cast<size_t>(to - from) < length)
    return nullptr;
  const size_t second = OtherRarestFoldedByteIndex(literal, length, rarest, swapped);
  const size_t farthest = rarest > second ? rarest : second;
  const char* lastStart = to - length;
  const typename V::Vector own0 = V::Splat(literal[rarest]);
  const typename V::Vector other0 =
      V::Splat(static_cast<char>(SwappedChar(swapped, literal[rarest])));
  const typename V::Vector own1 = V::Splat(literal[second]);
  const typename V::Vector other1 =
      V::Splat(static_cast<char>(SwappedChar(swapped, literal[second])));
  for (; from <= lastStart && static_cast<size_t>(to - from) >= farthest + V::kWidth;
       from += V::kWidth) {
    const typename V::Vector at0 = V::Load(from + rarest);
    const typename V::Vector at1 = V::Load(from + second);
    const typename V::Vector pass0 = V::Or(V::Equal(at0, own0), V::Equal(at0, other0));
    const typename V::Vector pass1 = V::Or(V::Equal(at1, own1), V::Equal(at1, other1));
    for (uint32_t mask = V::Mask(V::And(pass0, pass1)); mask != 0; mask &= mask - 1) {
      const char* start = from + __builtin_ctz(mask);
      if (start > lastStart)
        return nullptr;
      if (MatchesFolded(start, literal, length, swapped))
        return start;
    }
  }
  return FindLiteralFoldedByChars(from, to, literal, length, rarest, swapped);
}

} // namespace
} // namespace byte_scan::kernels
