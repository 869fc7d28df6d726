// Vectorised scans of the plain search: the line breaks of a range counted in one pass (a CR
// costs what an LF costs), the first line break, and a phrase found by a pair of its rarest bytes
// compared 16 or 32 places at a time, with A to Z folding when asked. SSE2 is the baseline, AVX2
// is chosen at run time where the processor has it; other processors get portable loops.
// Entry points: Kernels, KernelsFor, TPhraseFinder. Implemented in FastScan.cpp (choice, portable
// loops, the finder) and FastScanSse2.cpp, FastScanAvx2.cpp (FastScanKernels.h for each width).
// Tests: tests/plugins/FastScanTest.cpp, and tests/plugins/FileHitsTest.cpp through the search.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fast_scan {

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
};

enum class TScanLevel { Portable, Sse2, Avx2 };

// The scans of one level; nullptr when this build or this processor cannot run them.
const TScanKernels* KernelsFor(TScanLevel level);
// The fastest scans that this processor runs, chosen at the first call.
const TScanKernels& Kernels();

// Finds a phrase in texts, each search at or after a given place. When foldCase, A to Z match
// a to z and nothing else folds.
class TPhraseFinder {
public:
  TPhraseFinder(std::string_view phrase, bool foldCase, const TScanKernels& kernels = Kernels());
  // The first place at or after `from` of an occurrence wholly inside the text, or kNone.
  size_t Find(std::string_view text, size_t from) const {
    return kernels.findPhrase(text.data(), text.size(), from, needle);
  }

private:
  std::string bytes;
  TPhraseNeedle needle;
  const TScanKernels& kernels;
};

} // namespace fast_scan
