// Finding a literal in a buffer fast: memchr on the literal's rarest byte (by a static table of
// how common each byte is in source code and text), then a comparison of the whole literal.
// Used by the search driver for its required literals and by the plug-in's plain search.
// Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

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

} // namespace literal_scan
