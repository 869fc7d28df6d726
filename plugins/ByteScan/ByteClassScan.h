// Finding candidate match starts 16 or 32 places at a time: a byte class as a few range tests
// (TByteClass), a filter of one or two classes at fixed distances from a start (TStartFilter), a
// literal found by two of its rarest chars (TLiteralFinder) and the next run of a class at least
// m chars long (FindClassRun). The vector loop is the one that ScanKernels.h chooses for the
// processor (ClassScanKernels.h); processors without SSE2 get the portable loop.
// Entry points: MakeByteClass, FindFilteredStart, MakeLiteralFinder, FindLiteralWith, FindClassRun.
// Used by the search driver's prefilters. Tests: tests/plugins/ByteScan/ClassScanTest.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace byte_scan {

// One test of a byte b: ((b | orMask) - low) <= span, in unsigned 8-bit arithmetic. An orMask of
// 0x20 over a range whose bytes all have bit 0x20 set (within one block of 32) takes that range
// and the range 0x20 below it, as a letter range takes both cases.
struct TByteTest {
  unsigned char orMask;
  unsigned char low;
  unsigned char span;
};

constexpr int kMaxByteTests = 4;

// A set of bytes as at most kMaxByteTests tests; a byte is in the class when one test takes it.
struct TByteClass {
  int count = 0;
  TByteTest tests[kMaxByteTests] = {};

  bool Has(unsigned char b) const {
    for (int i = 0; i < count; ++i)
      if (static_cast<unsigned char>((b | tests[i].orMask) - tests[i].low) <= tests[i].span)
        return true;
    return false;
  }
};

// The class of the bytes whose bit is set in `bits` (a 256-bit set, byte c being bit c mod 8 of
// bits[c div 8]); false when it takes more than kMaxByteTests tests or is empty.
bool MakeByteClass(const uint8_t* bits, TByteClass& out);

// Candidate starts p that pass every test: p[offsets[k]] is in classes[k], for k below count
// (1 or 2), and, when equalDistance is not 0, p[equalDistance] equals p[0] once both are ORed
// with equalOrMask (0x20 takes a letter's other case as equal too).
struct TStartFilter {
  int count = 0;
  size_t offsets[2] = {};
  TByteClass classes[2];
  size_t equalDistance = 0;
  unsigned char equalOrMask = 0;
};

// The first p in [from, to) that passes the filter, or nullptr. Reads p[offsets[k]] (and
// p[equalDistance]) for every p in the range, so the caller makes sure that [from, to + largest
// offset) is readable.
const char* FindFilteredStart(const char* from, const char* to, const TStartFilter& filter);
// The same, a place at a time: the portable scan, and the vector loops' last places.
const char* FindFilteredStartPortable(const char* from, const char* to, const TStartFilter& filter);

// A literal and the filter on two of its rarest chars (one when it has one char) that finds its
// places; `swapped` (a 256-char table: swapped[c] is the other case of c) is set when the literal
// is compared through a case swap, as a subject char S matches a literal char L when S == L or
// S == swapped[L].
struct TLiteralFinder {
  const char* text = nullptr;
  size_t length = 0;
  const char* swapped = nullptr;
  TStartFilter filter;
};

// False when a char of the literal and its other case take more tests than a class holds (they
// never do: two chars take at most two).
bool MakeLiteralFinder(const char* text, size_t length, const char* swapped,
                       TLiteralFinder& finder);

// The first place p in [from, to) where the whole literal stands, or nullptr; the literal must
// lie wholly before `end` (p + length <= end), and [from, end) must be readable.
const char* FindLiteralWith(const TLiteralFinder& finder, const char* from, const char* to,
                            const char* end);

// The first p in [from, to) such that the m chars from p are all in `bits`, or nullptr; reads
// only below to + m - 1. Most places are passed over by a look at every m-th char.
const char* FindClassRun(const char* from, const char* to, const uint8_t* bits, size_t m);

} // namespace byte_scan
