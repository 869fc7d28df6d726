// Finding a literal in a buffer fast: memchr on the literal's rarest byte (ByteRarity.h), then a
// comparison of the whole literal; for a literal compared through a case swap, the same with both
// cases of that byte, or the vector scan of LiteralScanKernels.h.
// Used by the search driver for its required literals.
// Tests: tests/plugins/ByteScan/LiteralScanTest.cpp,
// tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#pragma once

#include "ByteRarity.h"
#include "ScanKernels.h"

#include <cstddef>
#include <cstring>

namespace byte_scan {

// The first occurrence of the literal that lies wholly inside [from, to), or nullptr. `rarest`
// is RarestByteIndex of the literal; length is at least 1.
inline const char* FindLiteral(const char* from, const char* to, const char* literal, size_t length,
                               size_t rarest) {
  if (static_cast<size_t>(to - from) < length)
    return nullptr;
  const char* lastStart = to - length;
  const char needle = literal[rarest];
  for (const char* p = from + rarest; p <= lastStart + rarest;) {
    const auto* hit = static_cast<const char*>(
        std::memchr(p, needle, static_cast<size_t>(lastStart + rarest - p) + 1));
    if (hit == nullptr)
      return nullptr;
    const char* start = hit - rarest;
    if (std::memcmp(start, literal, length) == 0)
      return start;
    p = hit + 1;
  }
  return nullptr;
}

// --- Literals compared through a case swap (ByteRarity.h) ---

inline bool MatchesFolded(const char* at, const char* literal, size_t length, const char* swapped) {
  for (size_t i = 0; i < length; ++i)
    if (at[i] != literal[i] &&
        static_cast<unsigned char>(at[i]) != SwappedChar(swapped, literal[i]))
      return false;
  return true;
}

// The places of the literal in [from, to) found one by one: the two chars that its rarest char
// matches are each found with memchr, and the next place of each is kept until the scan passes
// it, so each of the two scans reads the text once.
inline const char* FindLiteralFoldedByChars(const char* from, const char* to, const char* literal,
                                            size_t length, size_t rarest, const char* swapped) {
  if (static_cast<size_t>(to - from) < length)
    return nullptr;
  const char* end = to - length + rarest + 1; // one past the last place of the rarest char
  const char needles[2] = {literal[rarest],
                           static_cast<char>(SwappedChar(swapped, literal[rarest]))};
  const int count = needles[0] == needles[1] ? 1 : 2;
  const char* next[2] = {nullptr, nullptr};
  for (const char* p = from + rarest; p < end;) {
    const char* hit = end;
    for (int k = 0; k < count; ++k) {
      if (next[k] == nullptr || (next[k] < p && next[k] != end)) {
        const void* found = std::memchr(p, needles[k], static_cast<size_t>(end - p));
        next[k] = found == nullptr ? end : static_cast<const char*>(found);
      }
      if (next[k] < hit)
        hit = next[k];
    }
    if (hit == end)
      return nullptr;
    const char* start = hit - rarest;
    if (MatchesFolded(start, literal, length, swapped))
      return start;
    p = hit + 1;
  }
  return nullptr;
}

// FindLiteral for a literal compared through the case swap: 16 or 32 starts are tested at a time
// on two of the literal's rarest chars, each in both the chars it matches, where the processor
// has SSE2 (LiteralScanKernels.h), and char by char elsewhere.
inline const char* FindLiteralFolded(const char* from, const char* to, const char* literal,
                                     size_t length, size_t rarest, const char* swapped) {
  static const auto find = byte_scan::Kernels().findLiteralFolded;
  return find(from, to, literal, length, rarest, swapped);
}

} // namespace byte_scan
