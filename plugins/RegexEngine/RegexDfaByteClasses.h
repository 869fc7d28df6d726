// The byte classes of an automaton: the 256 bytes grouped so that two bytes of one class are
// taken by the same char sets of the NFA and give the same profiles to its assertions, so its
// tables need a column per class, not per byte. Entry point: ByteClassesOf.
// Tests: tests/plugins/RegexEngine/RegexDfaByteClassesTest.cpp.
#pragma once

#include "RegexDfaNfa.h"

#include <array>
#include <cstdint>
#include <vector>

namespace regex_dfa {

struct TByteClasses {
  std::array<uint16_t, 256> classOf{}; // the class of each byte
  std::vector<uint8_t> representative; // a byte of each class (its least)
  int Count() const { return static_cast<int>(representative.size()); }
};

// The coarsest grouping of the bytes that every set of `sets` and every set of `profileSets`
// keeps apart from its complement.
TByteClasses ByteClassesOf(const std::vector<TRegexCharSet>& sets,
                           const std::vector<TRegexCharSet>& profileSets);

// The sets by which the profiles of chars before and at a place differ (word chars, line breaks,
// the paired separator's chars, SwapCase of NUL), as far as `used` assertions read them.
std::vector<TRegexCharSet> ProfileSetsOf(const regex_program::TCharSettings& chars, uint32_t used);

} // namespace regex_dfa
