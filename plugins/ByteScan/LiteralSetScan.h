// Finding where one of a set of literals begins: one literal by two of its rarest chars
// (TLiteralFinder), a few short ones by a vectorised test of the chars at their two most telling
// places and a comparison of each, or each by its own rarest chars, many by an Aho-Corasick
// automaton over byte classes.
// ChooseSetScan picks the scan for a set by the byte ranking of ByteRarity.h.
// Entry points: ChooseSetScan, TLiteralSetFinder. Used by the engine's start scans.
// Tests: tests/plugins/ByteScan/LiteralSetScanTest.cpp.
#pragma once

#include "ByteClassScan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace byte_scan {

// A literal of a set; one that folds is compared through the case swap (ByteRarity.h).
struct TNeedle {
  std::string text;
  bool folds = false;
};

enum class TSetScan : uint8_t {
  None,        // no scan: the set is empty or holds an empty literal
  OneLiteral,  // one literal, found by two of its rarest chars
  PlaceFilter, // a few literals: the classes of their chars at two places, then each compared
  EachLiteral, // a few literals, each found by two of its rarest chars, the nearest one taken
  Automaton,   // many literals, or chars that no class of a few range tests holds
};

// The most literals that the place filter compares one by one at a place that passes it.
constexpr size_t kMaxFilteredNeedles = 16;
// The most literals that are each found by their own scan.
constexpr size_t kMaxEachLiteralNeedles = 4;

// The scan for the set: the cheapest of those that can find it. A vectorised pass over the text
// costs a small share of the automaton's step per byte, and every place that passes a filter
// the comparison of the literals it may begin; the place filter makes one pass, the scan of each
// literal one per literal, each passing only the places of that literal's two rarest chars.
TSetScan ChooseSetScan(const std::vector<TNeedle>& needles, const char* swapped);

// The scan of one set, built in place; it keeps pointers into its own texts.
class TLiteralSetFinder {
public:
  TLiteralSetFinder() = default;
  TLiteralSetFinder(const TLiteralSetFinder&) = delete;
  TLiteralSetFinder& operator=(const TLiteralSetFinder&) = delete;

  // Builds the scan that ChooseSetScan picks; false (and Scan() None) when there is none, or
  // the automaton would be too large.
  bool Build(const std::vector<TNeedle>& needles, const char* swapped);
  TSetScan Scan() const { return scan; }
  size_t ShortestLength() const { return shortest; }

  // The first place p in [from, to) where one of the literals stands wholly before `end`, or
  // nullptr; [from, end) must be readable.
  const char* Find(const char* from, const char* to, const char* end) const;

private:
  TSetScan scan = TSetScan::None;
  std::vector<TNeedle> needles;
  const char* swapped = nullptr;
  size_t shortest = 0;
  size_t longest = 0;
  byte_scan::TLiteralFinder oneLiteral;
  byte_scan::TStartFilter placeFilter;
  std::vector<byte_scan::TLiteralFinder> eachLiteral;
  // The automaton: each byte's class, the next state for a state and a class, the longest
  // literal that ends in each state (0: none), and a filter of the literals' first chars that
  // finds where the start state leaves itself.
  uint16_t classOf[256] = {};
  size_t classCount = 0;
  std::vector<int32_t> transitions;
  std::vector<uint32_t> longestEnding;
  bool firstCharFilterSet = false;
  byte_scan::TStartFilter firstCharFilter;

  bool BuildPlaceFilter();
  bool BuildEachLiteral();
  bool BuildAutomaton();
  bool MatchesAt(const char* p, const char* end) const;
  const char* FindFiltered(const char* from, const char* to, const char* end) const;
  const char* FindEachLiteral(const char* from, const char* to, const char* end) const;
  const char* FindByAutomaton(const char* from, const char* to, const char* end) const;
};

} // namespace byte_scan
