// The byte classes of ByteClassScan.h, the portable loop, the vector loop of the kernels chosen
// for the processor, and the literal and run scans built on them.
// Entry points: see ByteClassScan.h. Tests: tests/plugins/ByteScan/ClassScanTest.cpp.
#include "ByteClassScan.h"
#include "LiteralScan.h"
#include "ScanKernels.h"

#include <cstring>

namespace byte_scan {

namespace {

bool BitOf(const uint8_t* bits, int c) {
  return (bits[c >> 3] >> (c & 7)) & 1;
}

// Whether the range [low, high] lies in the upper half of one block of 32 (bit 0x20 set in all
// of it), so that one test with orMask 0x20 takes it and the same range 0x20 below.
bool FoldableRange(int low, int high) {
  return (low & 0x20) != 0 && (low >> 5) == (high >> 5);
}

struct TRange {
  int low;
  int high;
  bool taken = false;
};

} // namespace

bool MakeByteClass(const uint8_t* bits, TByteClass& out) {
  TRange ranges[129];
  int rangeCount = 0;
  for (int c = 0; c < 256; ++c) {
    if (!BitOf(bits, c))
      continue;
    if (rangeCount > 0 && ranges[rangeCount - 1].high == c - 1)
      ranges[rangeCount - 1].high = c;
    else
      ranges[rangeCount++] = {c, c};
  }
  out.count = 0;
  for (int i = 0; i < rangeCount; ++i) {
    if (ranges[i].taken)
      continue;
    if (out.count == kMaxByteTests)
      return false;
    const auto span = static_cast<unsigned char>(ranges[i].high - ranges[i].low);
    out.tests[out.count++] = {0, static_cast<unsigned char>(ranges[i].low), span};
    // The same range 0x20 above (a letter range's other case) joins this test.
    for (int j = i + 1; j < rangeCount; ++j) {
      if (!ranges[j].taken && ranges[j].low == ranges[i].low + 0x20 &&
          ranges[j].high == ranges[i].high + 0x20 && FoldableRange(ranges[j].low, ranges[j].high)) {
        ranges[j].taken = true;
        out.tests[out.count - 1] = {0x20, static_cast<unsigned char>(ranges[j].low), span};
        break;
      }
    }
  }
  return out.count > 0;
}

const char* FindFilteredStartPortable(const char* from, const char* to,
                                      const TStartFilter& filter) {
  for (const char* p = from; p < to; ++p) {
    bool passes = true;
    for (int k = 0; k < filter.count && passes; ++k)
      passes = filter.classes[k].Has(static_cast<unsigned char>(p[filter.offsets[k]]));
    if (passes && filter.equalDistance != 0)
      passes = (p[0] | filter.equalOrMask) == (p[filter.equalDistance] | filter.equalOrMask);
    if (passes)
      return p;
  }
  return nullptr;
}

const char* FindFilteredStart(const char* from, const char* to, const TStartFilter& filter) {
  static const auto chosen = byte_scan::Kernels().findFilteredStart;
  return chosen(from, to, filter);
}

namespace {

// The class of one literal char: the char, and its other case when the literal folds.
bool LiteralCharClass(char c, const char* swapped, TByteClass& out) {
  uint8_t bits[32] = {};
  const auto own = static_cast<unsigned char>(c);
  bits[own >> 3] |= static_cast<uint8_t>(1u << (own & 7));
  if (swapped != nullptr) {
    const unsigned char other = byte_scan::SwappedChar(swapped, c);
    bits[other >> 3] |= static_cast<uint8_t>(1u << (other & 7));
  }
  return MakeByteClass(bits, out);
}

bool MatchesLiteral(const char* at, const TLiteralFinder& finder) {
  if (finder.swapped == nullptr)
    return std::memcmp(at, finder.text, finder.length) == 0;
  return byte_scan::MatchesFolded(at, finder.text, finder.length, finder.swapped);
}

} // namespace

bool MakeLiteralFinder(const char* text, size_t length, const char* swapped,
                       TLiteralFinder& finder) {
  finder.text = text;
  finder.length = length;
  finder.swapped = swapped;
  // Without a swap the literal's own chars are ranked as through the identity swap.
  const char* ranking = swapped != nullptr ? swapped : byte_scan::kIdentitySwap.data();
  const size_t rarest = byte_scan::RarestFoldedByteIndex(text, length, ranking);
  const size_t second = byte_scan::OtherRarestFoldedByteIndex(text, length, rarest, ranking);
  TStartFilter& filter = finder.filter;
  filter.count = second == rarest ? 1 : 2;
  filter.offsets[0] = rarest;
  filter.offsets[1] = second;
  return LiteralCharClass(text[rarest], swapped, filter.classes[0]) &&
         LiteralCharClass(text[second], swapped, filter.classes[1]);
}

const char* FindLiteralWith(const TLiteralFinder& finder, const char* from, const char* to,
                            const char* end) {
  if (end - from < static_cast<ptrdiff_t>(finder.length))
    return nullptr;
  const char* lastStart = end - finder.length;
  if (to > lastStart + 1)
    to = lastStart + 1;
  while (from < to) {
    const char* start = FindFilteredStart(from, to, finder.filter);
    if (start == nullptr)
      return nullptr;
    if (MatchesLiteral(start, finder))
      return start;
    from = start + 1;
  }
  return nullptr;
}

// Every start in [p, good) has been seen to begin with chars of the class, good - p below m; the
// char m - 1 after p decides most places: outside the class, no run from p up to it can be long
// enough.
const char* FindClassRun(const char* from, const char* to, const uint8_t* bits, size_t m) {
  const auto in = [bits](const char* at) { return BitOf(bits, static_cast<unsigned char>(*at)); };
  const char* p = from;
  const char* good = from;
  while (p < to) {
    if (static_cast<size_t>(good - p) >= m)
      return p;
    const char* probe = p + m - 1;
    if (!in(probe)) {
      p = good = probe + 1;
      continue;
    }
    const char* runStart = probe;
    while (runStart > good && in(runStart - 1))
      --runStart;
    if (runStart != good)
      p = runStart; // the char before runStart is outside the class, and every start before it
                    // holds that char
    good = probe + 1;
  }
  return nullptr;
}

} // namespace byte_scan
