// The choice of the scans for this processor, its features probed once, and the portable scans
// for processors without SSE2. Entry points: Kernels, KernelsFor.
// Tests: tests/plugins/ByteScan/ScanKernelsTest.cpp
#include "ScanKernels.h"

#include "ByteClassScan.h"
#include "LiteralScan.h"

// The portable loops share the kernels' byte comparisons, with no extra instructions enabled.
#define BYTE_SCAN_TARGET
#include "LineScanKernels.h"
#include "text/LineBreakRule.h"

#include <cstring>

namespace byte_scan {

#if defined(__x86_64__) || defined(__i386__)
// In ScanSse2.cpp and ScanAvx2.cpp, which hold nothing for other processors.
const TScanKernels* Sse2Kernels();
const TScanKernels* Avx2Kernels();
#endif

namespace {

using kernels::MatchesAt;

size_t PortableCountLineBreaks(const char* text, size_t size, bool afterCr) {
  size_t breaks = 0;
  for (size_t at = 0; at < size; ++at) {
    breaks += line_break::BeginsBreak(text[at], afterCr) ? 1 : 0;
    afterCr = text[at] == '\r';
  }
  return breaks;
}

size_t PortableFindLineBreak(const char* text, size_t size) {
  for (size_t at = 0; at < size; ++at)
    if (line_break::IsBreakChar(text[at]))
      return at;
  return size;
}

size_t PortableFindLastLineBreak(const char* text, size_t size) {
  for (size_t at = size; at > 0; --at)
    if (line_break::IsBreakChar(text[at - 1]))
      return at - 1;
  return kNone;
}

// memchr finds the first tested byte where it has one spelling; a folded letter is tried at
// every start.
size_t PortableFindPhrase(const char* text, size_t size, size_t from, const TPhraseNeedle& needle) {
  if (needle.length == 0 || size < needle.length || from > size - needle.length)
    return kNone;
  const size_t lastStart = size - needle.length;
  const size_t offset = needle.offsets[0];
  for (size_t start = from; start <= lastStart; ++start) {
    if (needle.orMasks[0] == 0) {
      const void* found =
          std::memchr(text + start + offset, needle.values[0], lastStart - start + 1);
      if (found == nullptr)
        return kNone;
      start = static_cast<size_t>(static_cast<const char*>(found) - text) - offset;
    }
    if (MatchesAt(text + start, needle))
      return start;
  }
  return kNone;
}

const TScanKernels kPortableKernels = {"portable",
                                       &PortableCountLineBreaks,
                                       &PortableFindLineBreak,
                                       &PortableFindLastLineBreak,
                                       &PortableFindPhrase,
                                       &byte_scan::FindFilteredStartPortable,
                                       &byte_scan::FindLiteralFoldedByChars};

const TScanKernels* ChooseKernels() {
  for (const TScanLevel level : {TScanLevel::Avx2, TScanLevel::Sse2})
    if (const TScanKernels* kernels = KernelsFor(level))
      return kernels;
  return &kPortableKernels;
}

} // namespace

// A processor other than x86 has the portable loops only.
const TScanKernels* KernelsFor(TScanLevel level) {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  switch (level) {
  case TScanLevel::Portable:
    return &kPortableKernels;
  case TScanLevel::Sse2:
    return __builtin_cpu_supports("sse2") ? Sse2Kernels() : nullptr;
  case TScanLevel::Avx2:
    // Also false where the system does not save the AVX registers.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") ? Avx2Kernels()
                                                                              : nullptr;
  }
  return nullptr;
#else
  return level == TScanLevel::Portable ? &kPortableKernels : nullptr;
#endif
}

const TScanKernels& Kernels() {
  static const TScanKernels* const chosen = ChooseKernels();
  return *chosen;
}

} // namespace byte_scan
