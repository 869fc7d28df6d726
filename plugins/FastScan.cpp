// The choice of the scans for this processor, the portable scans for processors without SSE2,
// and the phrase finder's choice of the two bytes it tests first. Entry points: Kernels,
// KernelsFor, TPhraseFinder. Tests: tests/plugins/FastScanTest.cpp
#include "plugins/FastScan.h"

#include "LiteralScan.h"

// The portable loops share the kernels' byte comparisons, with no extra instructions enabled.
#define FAST_SCAN_TARGET
#include "plugins/FastScanKernels.h"

#include <algorithm>
#include <cstring>

namespace fast_scan {

#if defined(__x86_64__) || defined(__i386__)
// In FastScanSse2.cpp and FastScanAvx2.cpp, which hold nothing for other processors.
const TScanKernels* Sse2Kernels();
const TScanKernels* Avx2Kernels();
#endif

namespace {

using kernels::FoldedByte;
using kernels::MatchesAt;

size_t PortableCountLineBreaks(const char* text, size_t size, bool afterCr) {
  size_t breaks = 0;
  for (size_t at = 0; at < size; ++at) {
    const bool isCr = text[at] == '\r';
    breaks += isCr || (text[at] == '\n' && !afterCr) ? 1 : 0;
    afterCr = isCr;
  }
  return breaks;
}

size_t PortableFindLineBreak(const char* text, size_t size) {
  for (size_t at = 0; at < size; ++at)
    if (text[at] == '\r' || text[at] == '\n')
      return at;
  return size;
}

size_t PortableFindLastLineBreak(const char* text, size_t size) {
  for (size_t at = size; at > 0; --at)
    if (text[at - 1] == '\r' || text[at - 1] == '\n')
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

const TScanKernels kPortableKernels = {"portable", &PortableCountLineBreaks, &PortableFindLineBreak,
                                       &PortableFindLastLineBreak, &PortableFindPhrase};

const TScanKernels* ChooseKernels() {
  for (const TScanLevel level : {TScanLevel::Avx2, TScanLevel::Sse2})
    if (const TScanKernels* kernels = KernelsFor(level))
      return kernels;
  return &kPortableKernels;
}

// How often the byte occurs in text, for the choice of the tested bytes: with folding, a letter
// counts as common as its more common spelling.
unsigned Commonness(unsigned char c, bool fold) {
  unsigned rank = literal_scan::kByteCommonness[c];
  if (fold && c >= 'a' && c <= 'z')
    rank = std::max<unsigned>(rank, literal_scan::kByteCommonness[c - ('a' - 'A')]);
  return rank;
}

// The place of the rarest byte other than at `except` (the first of equally rare ones), or
// `except` when the phrase has one byte.
size_t RarestPlace(const std::string& bytes, bool fold, size_t except) {
  size_t best = except;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == except)
      continue;
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (best == except ||
        Commonness(c, fold) < Commonness(static_cast<unsigned char>(bytes[best]), fold))
      best = i;
  }
  return best;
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

TPhraseFinder::TPhraseFinder(std::string_view phrase, bool foldCase, const TScanKernels& kernels)
    : bytes(phrase), kernels(kernels) {
  for (char& c : bytes)
    c = static_cast<char>(FoldedByte(static_cast<unsigned char>(c), foldCase));
  needle = TPhraseNeedle{bytes.data(), bytes.size(), foldCase, {0, 0}, {0, 0}, {0, 0}};
  if (bytes.empty())
    return;
  const size_t first = RarestPlace(bytes, foldCase, bytes.size());
  const size_t second = RarestPlace(bytes, foldCase, first);
  const size_t places[2] = {first, second};
  for (int k = 0; k < 2; ++k) {
    const auto c = static_cast<unsigned char>(bytes[places[k]]);
    needle.offsets[k] = places[k];
    needle.values[k] = c;
    needle.orMasks[k] = foldCase && c >= 'a' && c <= 'z' ? 0x20 : 0;
  }
}

} // namespace fast_scan
