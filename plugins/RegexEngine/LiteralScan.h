// Finding a literal in a buffer fast: memchr on the literal's rarest byte (by a static table of
// how common each byte is in source code and text), then a comparison of the whole literal; for a
// literal compared through a case swap, the same with both cases of that byte.
// Used by the search driver for its required literals and by the plug-in's plain search.
// Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace literal_scan {

// How common a byte is in source code and text: higher is more common. Only the order matters.
constexpr std::array<unsigned char, 256> MakeByteCommonness() {
  std::array<unsigned char, 256> rank{};
  for (int c = 0; c < 256; ++c)
    rank[c] = 1;
  // Letters by their frequency in English words and identifiers, most common first.
  const char* lower = "etaoinsrhldcumfpgwybvkxjqz";
  const char* upper = "ETAOINSRHLDCUMFPGWYBVKXJQZ";
  for (int i = 0; lower[i] != '\0'; ++i) {
    rank[static_cast<unsigned char>(lower[i])] = static_cast<unsigned char>(200 - 4 * i);
    rank[static_cast<unsigned char>(upper[i])] = static_cast<unsigned char>(100 - 2 * i);
  }
  for (int c = '0'; c <= '9'; ++c)
    rank[c] = 90;
  const char* punctuation = "();,.=_-/*\"'{}<>:[]+&#!|\\%?@$^~`";
  for (int i = 0; punctuation[i] != '\0'; ++i)
    rank[static_cast<unsigned char>(punctuation[i])] = static_cast<unsigned char>(120 - 2 * i);
  rank[' '] = 255;
  rank['\n'] = 180;
  rank['\r'] = 150;
  rank['\t'] = 140;
  return rank;
}

inline constexpr std::array<unsigned char, 256> kByteCommonness = MakeByteCommonness();

// The index of the literal's rarest byte (the first of equally rare ones).
inline size_t RarestByteIndex(const char* literal, size_t length) {
  size_t rarest = 0;
  for (size_t i = 1; i < length; ++i)
    if (kByteCommonness[static_cast<unsigned char>(literal[i])] <
        kByteCommonness[static_cast<unsigned char>(literal[rarest])])
      rarest = i;
  return rarest;
}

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

// --- Literals compared through a case swap ---
// `swapped` is a 256-char table: swapped[c] is the other case of c. A subject char S matches a
// literal char L when S == L or S == swapped[L]; only the literal's char is swapped, never the
// subject's, and nothing is assumed of swapped[swapped[L]].

inline unsigned char SwappedChar(const char* swapped, char c) {
  return static_cast<unsigned char>(swapped[static_cast<unsigned char>(c)]);
}

// How common a char of the literal is in the subject: as common as the more common of the two
// chars it matches.
inline unsigned char FoldedCommonness(char c, const char* swapped) {
  const unsigned char own = kByteCommonness[static_cast<unsigned char>(c)];
  const unsigned char other = kByteCommonness[SwappedChar(swapped, c)];
  return own > other ? own : other;
}

// The index of the rarest char of a literal compared through the case swap (the first of equally
// rare ones).
inline size_t RarestFoldedByteIndex(const char* literal, size_t length, const char* swapped) {
  size_t rarest = 0;
  for (size_t i = 1; i < length; ++i)
    if (FoldedCommonness(literal[i], swapped) < FoldedCommonness(literal[rarest], swapped))
      rarest = i;
  return rarest;
}

inline bool MatchesFolded(const char* at, const char* literal, size_t length, const char* swapped) {
  for (size_t i = 0; i < length; ++i)
    if (at[i] != literal[i] &&
        static_cast<unsigned char>(at[i]) != SwappedChar(swapped, literal[i]))
      return false;
  return true;
}

// The index of the rarest char of the literal other than at `except` (the first of equally rare
// ones), or `except` when the literal has one char.
inline size_t OtherRarestFoldedByteIndex(const char* literal, size_t length, size_t except,
                                         const char* swapped) {
  size_t best = except;
  for (size_t i = 0; i < length; ++i)
    if (i != except && (best == except || FoldedCommonness(literal[i], swapped) <
                                              FoldedCommonness(literal[best], swapped)))
      best = i;
  return best;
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

// FindLiteral for a literal compared through the case swap. Where SSE2 is the baseline (every
// x86-64 build), 16 starts are tested at a time on two of the literal's rarest chars, each in
// both the chars it matches, and only the starts that pass both are compared whole; the starts
// near the end, where a load would pass the range, and other processors go char by char.
inline const char* FindLiteralFolded(const char* from, const char* to, const char* literal,
                                     size_t length, size_t rarest, const char* swapped) {
  if (static_cast<size_t>(to - from) < length)
    return nullptr;
#if defined(__SSE2__)
  const size_t second = OtherRarestFoldedByteIndex(literal, length, rarest, swapped);
  const size_t farthest = rarest > second ? rarest : second;
  const char* lastStart = to - length;
  const auto splat = [](unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); };
  const __m128i own0 = splat(static_cast<unsigned char>(literal[rarest]));
  const __m128i other0 = splat(SwappedChar(swapped, literal[rarest]));
  const __m128i own1 = splat(static_cast<unsigned char>(literal[second]));
  const __m128i other1 = splat(SwappedChar(swapped, literal[second]));
  for (; from <= lastStart && static_cast<size_t>(to - from) >= farthest + 16; from += 16) {
    const __m128i at0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + rarest));
    const __m128i at1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + second));
    const __m128i pass0 = _mm_or_si128(_mm_cmpeq_epi8(at0, own0), _mm_cmpeq_epi8(at0, other0));
    const __m128i pass1 = _mm_or_si128(_mm_cmpeq_epi8(at1, own1), _mm_cmpeq_epi8(at1, other1));
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(pass0, pass1)));
         mask != 0; mask &= mask - 1) {
      const char* start = from + __builtin_ctz(mask);
      if (start > lastStart)
        return nullptr;
      if (MatchesFolded(start, literal, length, swapped))
        return start;
    }
  }
#endif
  return FindLiteralFoldedByChars(from, to, literal, length, rarest, swapped);
}

} // namespace literal_scan
