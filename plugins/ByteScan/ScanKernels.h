// The one set of vectorised byte scans below the plug-in's plain search and the engine's
// prefilters: line breaks counted and found (a CR costs what an LF costs), a phrase found by a
// pair of its rarest bytes, candidate starts passing a filter of byte classes, and a literal
// compared through a case swap, each 16 or 32 places at a time. The processor's features are
// probed once and choose the set: AVX2, SSE2 (the baseline of x86-64, chosen at run time on
// 32-bit x86), or portable loops elsewhere.
// Entry points: Kernels, KernelsFor. Implemented in ScanKernels.cpp (the choice and the portable
// set) and ScanSse2.cpp, ScanAvx2.cpp (KernelSet.h for each width of VectorTraits.h).
// Tests: tests/plugins/ByteScan/ScanKernelsTest.cpp, ClassScanTest.cpp.
#pragma once

#include <cstddef>

namespace byte_scan {
struct TStartFilter;
}

namespace byte_scan {

constexpr size_t kNone = static_cast<size_t>(-1);

// A phrase as the scan compares it: its bytes (lowered when `fold`), and two places of it whose
// bytes are tested first, each as (text byte | orMask) == value. With folding a letter's orMask
// is 0x20, which maps A to Z to a to z and no other byte to a letter; every other orMask is 0.
struct TPhraseNeedle {
  const char* bytes;
  size_t length; // at least 1
  bool fold;
  size_t offsets[2];
  unsigned char values[2];
  unsigned char orMasks[2];
};

// One set of scans, all for the same processor features.
struct TScanKernels {
  const char* name;
  // The line breaks of the range: every CR, and every LF that does not follow a CR (the byte
  // before the range was a CR when afterCr).
  size_t (*countLineBreaks)(const char* text, size_t size, bool afterCr);
  // The place of the first CR or LF of the range, or size when there is none.
  size_t (*findLineBreak)(const char* text, size_t size);
  // The place of the last CR or LF of the range, or kNone when there is none.
  size_t (*findLastLineBreak)(const char* text, size_t size);
  // The first place at or after `from` where the whole needle lies in the range and matches,
  // or kNone.
  size_t (*findPhrase)(const char* text, size_t size, size_t from, const TPhraseNeedle& needle);
  // byte_scan::FindFilteredStart (ByteClassScan.h).
  const char* (*findFilteredStart)(const char* from, const char* to,
                                   const byte_scan::TStartFilter& filter);
  // byte_scan::FindLiteralFolded (LiteralScan.h).
  const char* (*findLiteralFolded)(const char* from, const char* to, const char* literal,
                                   size_t length, size_t rarest, const char* swapped);
};

enum class TScanLevel { Portable, Sse2, Avx2 };

// The scans of one level; nullptr when this build or this processor cannot run them.
const TScanKernels* KernelsFor(TScanLevel level);
// The fastest scans that this processor runs, chosen at the first call.
const TScanKernels& Kernels();

} // namespace byte_scan
