// How common each byte is in source code and text, and the choice of a literal's rarest places
// by it, exact or through a case swap: the one ranking that the plain search's phrase finder and
// the engine's literal and class prefilters all use. Entry points: kByteCommonness,
// FoldedCommonness, ExpectedByteShare, RarestByteIndex, RarestFoldedByteIndex,
// OtherRarestFoldedByteIndex. Tests: tests/plugins/ByteScan/ByteRarityTest.cpp.
#pragma once

#include "text/AsciiCase.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace byte_scan {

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

// The expected share of a text's bytes that are c, read from the ranking: only its order is
// stated, so a step of 16 in it counts as a factor of two, and a blank is about every byte.
inline double ExpectedByteShare(unsigned char c) {
  return std::exp2((static_cast<double>(kByteCommonness[c]) - 256.0) / 16.0);
}

// --- Case swaps ---
// A swap is a 256-char table: swapped[c] is the other case of c. A subject char S matches a
// literal char L when S == L or S == swapped[L]; only the literal's char is swapped, never the
// subject's, and nothing is assumed of swapped[swapped[L]].

// The swap of a literal compared exactly: every char is its own other case.
constexpr std::array<char, 256> MakeIdentitySwap() {
  std::array<char, 256> swap{};
  for (int c = 0; c < 256; ++c)
    swap[c] = static_cast<char>(c);
  return swap;
}

// The swap of A to Z folding: a letter's other case is its ASCII one; nothing else has one.
constexpr std::array<char, 256> MakeAsciiSwap() {
  std::array<char, 256> swap{};
  for (int c = 0; c < 256; ++c)
    swap[c] = static_cast<char>(ascii_case::Swapped(static_cast<unsigned char>(c)));
  return swap;
}

inline constexpr std::array<char, 256> kIdentitySwap = MakeIdentitySwap();
inline constexpr std::array<char, 256> kAsciiSwap = MakeAsciiSwap();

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

// The index of the literal's rarest byte, compared exactly (the first of equally rare ones).
inline size_t RarestByteIndex(const char* literal, size_t length) {
  return RarestFoldedByteIndex(literal, length, kIdentitySwap.data());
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

} // namespace byte_scan
