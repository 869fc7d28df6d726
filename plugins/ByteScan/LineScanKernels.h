// The line-break and phrase scans of ScanKernels.h written once for any width of VectorTraits.h
// (V: Load, Splat, Or, EqualMask, PopCount64). The including file defines BYTE_SCAN_TARGET first
// (the attribute that enables its instructions). Everything here is in an unnamed namespace and
// calls only the traits and plain code: an inline function with external linkage compiled with
// wider instructions could be merged with, and run in place of, the baseline copy.
// Used by KernelSet.h, and by ScanKernels.cpp and PhraseFinder.cpp for the byte comparisons.
// Tests: tests/plugins/ByteScan/ScanKernelsTest.cpp
#pragma once

#include "ScanKernels.h"
#include "text/AsciiCase.h"
#include "text/LineBreakRule.h"

#include <cstddef>
#include <cstdint>

namespace byte_scan::kernels {
namespace {

BYTE_SCAN_TARGET inline unsigned char FoldedByte(unsigned char c, bool fold) {
  return fold ? ascii_case::ToLower(c) : c;
}

// Whether the needle's bytes stand at `at` (a place where the whole needle fits).
BYTE_SCAN_TARGET inline bool MatchesAt(const char* at, const TPhraseNeedle& needle) {
  for (size_t i = 0; i < needle.length; ++i)
    if (FoldedByte(static_cast<unsigned char>(at[i]), needle.fold) !=
        static_cast<unsigned char>(needle.bytes[i]))
      return false;
  return true;
}

BYTE_SCAN_TARGET inline size_t HighestBit(uint32_t mask) {
  return 31 - static_cast<size_t>(__builtin_clz(mask));
}

// The masks of 64 consecutive places, one bit per place, place 0 lowest.
template <typename V>
BYTE_SCAN_TARGET inline uint64_t EqualMask64(const char* at, typename V::Vector c) {
  uint64_t mask = 0;
  for (size_t block = 0; block < 64 / V::kWidth; ++block)
    mask |= static_cast<uint64_t>(V::EqualMask(V::Load(at + block * V::kWidth), c))
            << (block * V::kWidth);
  return mask;
}

// 64 places at a time: the CRs, and the LFs whose place before holds no CR (the last place's CR
// carries into the next 64).
template <typename V>
BYTE_SCAN_TARGET size_t CountLineBreaks(const char* text, size_t size, bool afterCr) {
  const typename V::Vector cr = V::Splat('\r');
  const typename V::Vector lf = V::Splat('\n');
  size_t breaks = 0;
  uint64_t carry = afterCr ? 1 : 0;
  size_t at = 0;
  for (; at + 64 <= size; at += 64) {
    const uint64_t crs = EqualMask64<V>(text + at, cr);
    const uint64_t lfs = EqualMask64<V>(text + at, lf);
    breaks += V::PopCount64(crs) + V::PopCount64(lfs & ~((crs << 1) | carry));
    carry = crs >> 63;
  }
  // What is left, a vector at a time, then byte by byte: ranges between hits are often short.
  for (; at + V::kWidth <= size; at += V::kWidth) {
    const typename V::Vector block = V::Load(text + at);
    const uint64_t crs = V::EqualMask(block, cr);
    const uint64_t lfs = V::EqualMask(block, lf);
    breaks += V::PopCount64(crs) + V::PopCount64(lfs & ~((crs << 1) | carry));
    carry = (crs >> (V::kWidth - 1)) & 1;
  }
  for (; at < size; ++at) {
    breaks += line_break::BeginsBreak(text[at], carry != 0) ? 1 : 0;
    carry = text[at] == '\r' ? 1 : 0;
  }
  return breaks;
}

template <typename V>
BYTE_SCAN_TARGET size_t FindLastLineBreak(const char* text, size_t size) {
  const typename V::Vector cr = V::Splat('\r');
  const typename V::Vector lf = V::Splat('\n');
  size_t end = size;
  for (; end >= V::kWidth; end -= V::kWidth) {
    const typename V::Vector block = V::Load(text + end - V::kWidth);
    const uint32_t breaks = V::EqualMask(block, cr) | V::EqualMask(block, lf);
    if (breaks != 0)
      return end - V::kWidth + HighestBit(breaks);
  }
  while (end > 0) {
    --end;
    if (line_break::IsBreakChar(text[end]))
      return end;
  }
  return kNone;
}

template <typename V>
BYTE_SCAN_TARGET size_t FindLineBreak(const char* text, size_t size) {
  const typename V::Vector cr = V::Splat('\r');
  const typename V::Vector lf = V::Splat('\n');
  size_t at = 0;
  for (; at + V::kWidth <= size; at += V::kWidth) {
    const typename V::Vector block = V::Load(text + at);
    const uint32_t breaks = V::EqualMask(block, cr) | V::EqualMask(block, lf);
    if (breaks != 0)
      return at + static_cast<size_t>(__builtin_ctz(breaks));
  }
  for (; at < size; ++at)
    if (line_break::IsBreakChar(text[at]))
      return at;
  return size;
}

// The mask of 64 consecutive places whose byte, with orMask set, equals value.
template <typename V>
BYTE_SCAN_TARGET inline uint64_t MaskedEqualMask64(const char* at, typename V::Vector orMask,
                                                   typename V::Vector value) {
  uint64_t mask = 0;
  for (size_t block = 0; block < 64 / V::kWidth; ++block)
    mask |=
        static_cast<uint64_t>(V::EqualMask(V::Or(V::Load(at + block * V::kWidth), orMask), value))
        << (block * V::kWidth);
  return mask;
}

// Candidates are the starts s whose two tested bytes both match: the bytes at s + offset of 64
// consecutive starts are 64 / kWidth unaligned loads, so each step of 64 starts costs a few
// loads and compares. Each candidate is then compared whole; the starts left at the end, where a
// load would pass the range, are tried one by one.
template <typename V>
BYTE_SCAN_TARGET size_t FindPhrase(const char* text, size_t size, size_t from,
                                   const TPhraseNeedle& needle) {
  if (needle.length == 0 || size < needle.length || from > size - needle.length)
    return kNone;
  const size_t lastStart = size - needle.length;
  const size_t offset0 = needle.offsets[0];
  const size_t offset1 = needle.offsets[1];
  const size_t farthest = offset0 > offset1 ? offset0 : offset1;
  const typename V::Vector value0 = V::Splat(static_cast<char>(needle.values[0]));
  const typename V::Vector value1 = V::Splat(static_cast<char>(needle.values[1]));
  const typename V::Vector or0 = V::Splat(static_cast<char>(needle.orMasks[0]));
  const typename V::Vector or1 = V::Splat(static_cast<char>(needle.orMasks[1]));
  size_t start = from;
  // Loads reach up to start + farthest + 63, which must stay inside the range.
  for (; start <= lastStart && farthest + 64 <= size - start; start += 64) {
    uint64_t candidates = MaskedEqualMask64<V>(text + start + offset0, or0, value0) &
                          MaskedEqualMask64<V>(text + start + offset1, or1, value1);
    while (candidates != 0) {
      const size_t candidate = start + static_cast<size_t>(__builtin_ctzll(candidates));
      if (candidate > lastStart)
        return kNone;
      if (MatchesAt(text + candidate, needle))
        return candidate;
      candidates &= candidates - 1;
    }
  }
  for (; start <= lastStart; ++start)
    if (MatchesAt(text + start, needle))
      return start;
  return kNone;
}

} // namespace
} // namespace byte_scan::kernels
