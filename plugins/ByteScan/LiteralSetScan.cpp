// The scans of a literal set (LiteralSetScan.h): the choice among them, the place filter, the scan
// of each literal and the Aho-Corasick automaton. Tests:
// tests/plugins/ByteScan/LiteralSetScanTest.cpp.
#include "LiteralSetScan.h"

#include "ByteRarity.h"
#include "LiteralScan.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace byte_scan {

namespace {

// The places of the literals that the filter may test: the first ones, where they differ most.
constexpr size_t kMaxFilterPlaces = 8;
// The automaton's table may hold this many entries (4 bytes each) at most.
constexpr size_t kMaxTransitions = size_t{1} << 21;
// A place that passes a filter costs a comparison of each literal that may begin there, about as
// much as the automaton's step over this many bytes; a vectorised pass of a filter over a byte
// costs this share of one step (measured on 100 MB of change logs: two more passes took 1.1 ms,
// a place that passed the filter and three comparisons about 13 ns).
constexpr double kComparisonCost = 4.0;
constexpr double kPassCost = 0.006;
// The scan of each literal looks first this far ahead of its start, then twice as far each time
// that no literal stands in the stretch: a literal found far ahead costs no more scanning than
// the distance to the nearest one, and the scans need no memory of the last call.
constexpr size_t kFirstStretch = 32;

struct TCharSet {
  uint8_t bits[32] = {};
  void Add(unsigned char c) { bits[c >> 3] |= static_cast<uint8_t>(1u << (c & 7)); }
  bool Has(unsigned char c) const { return (bits[c >> 3] >> (c & 7)) & 1; }
};

// The chars that a subject char can be to match the needle's char at `place`.
void AddCharsAt(const TNeedle& needle, size_t place, const char* swapped, TCharSet& chars) {
  chars.Add(static_cast<unsigned char>(needle.text[place]));
  if (needle.folds)
    chars.Add(byte_scan::SwappedChar(swapped, needle.text[place]));
}

double ShareOf(const TCharSet& chars) {
  double share = 0;
  for (int c = 0; c < 256; ++c)
    if (chars.Has(static_cast<unsigned char>(c)))
      share += byte_scan::ExpectedByteShare(static_cast<unsigned char>(c));
  return share;
}

// The expected share of a text's places that pass the filter's class tests.
double ShareOf(const byte_scan::TStartFilter& filter) {
  double share = 1.0;
  for (int k = 0; k < filter.count; ++k) {
    double classShare = 0;
    for (int c = 0; c < 256; ++c)
      if (filter.classes[k].Has(static_cast<unsigned char>(c)))
        classShare += byte_scan::ExpectedByteShare(static_cast<unsigned char>(c));
    share *= classShare;
  }
  return share;
}

bool MakeFinder(const TNeedle& needle, const char* swapped, byte_scan::TLiteralFinder& finder) {
  return byte_scan::MakeLiteralFinder(needle.text.data(), needle.text.size(),
                                      needle.folds ? swapped : nullptr, finder);
}

size_t ShortestOf(const std::vector<TNeedle>& needles) {
  size_t shortest = std::numeric_limits<size_t>::max();
  for (const TNeedle& needle : needles)
    shortest = std::min(shortest, needle.text.size());
  return needles.empty() ? 0 : shortest;
}

// The place filter for the needles: the one or two places whose classes pass the smallest
// expected share of a text's places; false when no place's chars fit a class.
struct TPlaceChoice {
  bool found = false;
  double share = 1.0;
  byte_scan::TStartFilter filter;
};

TPlaceChoice ChoosePlaces(const std::vector<TNeedle>& needles, const char* swapped) {
  TPlaceChoice choice;
  const size_t places = std::min(ShortestOf(needles), kMaxFilterPlaces);
  byte_scan::TByteClass classes[kMaxFilterPlaces];
  double shares[kMaxFilterPlaces] = {};
  bool usable[kMaxFilterPlaces] = {};
  for (size_t k = 0; k < places; ++k) {
    TCharSet chars;
    for (const TNeedle& needle : needles)
      AddCharsAt(needle, k, swapped, chars);
    usable[k] = byte_scan::MakeByteClass(chars.bits, classes[k]);
    shares[k] = ShareOf(chars);
  }
  for (size_t a = 0; a < places; ++a) {
    if (!usable[a])
      continue;
    if (!choice.found || shares[a] < choice.share) {
      choice = {true, shares[a], {}};
      choice.filter.count = 1;
      choice.filter.offsets[0] = a;
      choice.filter.classes[0] = classes[a];
    }
    for (size_t b = a + 1; b < places; ++b) {
      if (usable[b] && shares[a] * shares[b] < choice.share) {
        choice = {true, shares[a] * shares[b], {}};
        choice.filter.count = 2;
        choice.filter.offsets[0] = a;
        choice.filter.offsets[1] = b;
        choice.filter.classes[0] = classes[a];
        choice.filter.classes[1] = classes[b];
      }
    }
  }
  return choice;
}

} // namespace

namespace {

constexpr double kNoScan = std::numeric_limits<double>::infinity();

// The costs per text byte, in steps of the automaton (which costs 1).
double PlaceFilterCost(const std::vector<TNeedle>& needles, const char* swapped) {
  if (needles.size() > kMaxFilteredNeedles)
    return kNoScan;
  const TPlaceChoice places = ChoosePlaces(needles, swapped);
  if (!places.found)
    return kNoScan;
  return kPassCost + places.share * static_cast<double>(needles.size()) * kComparisonCost;
}

double EachLiteralCost(const std::vector<TNeedle>& needles, const char* swapped) {
  if (needles.size() > kMaxEachLiteralNeedles)
    return kNoScan;
  double cost = 0;
  for (const TNeedle& needle : needles) {
    byte_scan::TLiteralFinder finder;
    if (!MakeFinder(needle, swapped, finder))
      return kNoScan;
    cost += kPassCost + ShareOf(finder.filter) * kComparisonCost;
  }
  return cost;
}

} // namespace

TSetScan ChooseSetScan(const std::vector<TNeedle>& needles, const char* swapped) {
  if (needles.empty() || ShortestOf(needles) == 0)
    return TSetScan::None;
  if (needles.size() == 1)
    return TSetScan::OneLiteral;
  const double placeFilter = PlaceFilterCost(needles, swapped);
  const double eachLiteral = EachLiteralCost(needles, swapped);
  if (eachLiteral < placeFilter && eachLiteral < 1.0)
    return TSetScan::EachLiteral;
  if (placeFilter < 1.0)
    return TSetScan::PlaceFilter;
  return TSetScan::Automaton;
}

bool TLiteralSetFinder::Build(const std::vector<TNeedle>& set, const char* swappedCase) {
  needles = set;
  swapped = swappedCase;
  shortest = ShortestOf(needles);
  longest = 0;
  for (const TNeedle& needle : needles)
    longest = std::max(longest, needle.text.size());
  scan = ChooseSetScan(needles, swapped);
  bool built = false;
  switch (scan) {
  case TSetScan::None:
    break;
  case TSetScan::OneLiteral:
    built = MakeFinder(needles[0], swapped, oneLiteral);
    break;
  case TSetScan::PlaceFilter:
    built = BuildPlaceFilter();
    break;
  case TSetScan::EachLiteral:
    built = BuildEachLiteral();
    break;
  case TSetScan::Automaton:
    built = BuildAutomaton();
    break;
  }
  if (!built)
    scan = TSetScan::None;
  return built;
}

bool TLiteralSetFinder::BuildPlaceFilter() {
  const TPlaceChoice places = ChoosePlaces(needles, swapped);
  placeFilter = places.filter;
  return places.found;
}

// Each finder points into its own needle's text, which the set keeps unchanged.
bool TLiteralSetFinder::BuildEachLiteral() {
  eachLiteral.assign(needles.size(), {});
  for (size_t i = 0; i < needles.size(); ++i)
    if (!MakeFinder(needles[i], swapped, eachLiteral[i]))
      return false;
  return true;
}

// The automaton reads each byte as its class: the bytes that a literal's char matches (through
// the case swap, taken both ways, when any literal folds) share one, and every byte that no
// literal holds is class 0. A literal compared exactly then also stands where its other case
// does: a scan finds more places, never fewer.
bool TLiteralSetFinder::BuildAutomaton() {
  bool anyFolds = false;
  for (const TNeedle& needle : needles)
    anyFolds = anyFolds || needle.folds;
  // The smallest byte of each group that the swap joins (a union-find over the swap's pairs).
  uint8_t canonical[256];
  for (int c = 0; c < 256; ++c)
    canonical[c] = static_cast<uint8_t>(c);
  const auto root = [&](uint8_t c) {
    while (canonical[c] != c)
      c = canonical[c];
    return c;
  };
  if (anyFolds)
    for (int c = 0; c < 256; ++c) {
      const uint8_t a = root(static_cast<uint8_t>(c));
      const uint8_t b = root(byte_scan::SwappedChar(swapped, static_cast<char>(c)));
      canonical[std::max(a, b)] = std::min(a, b);
    }
  for (int c = 0; c < 256; ++c)
    canonical[c] = root(static_cast<uint8_t>(c));
  uint16_t classOfCanonical[256] = {};
  classCount = 1;
  for (const TNeedle& needle : needles)
    for (const char c : needle.text) {
      const uint8_t k = canonical[static_cast<unsigned char>(c)];
      if (classOfCanonical[k] == 0)
        classOfCanonical[k] = static_cast<uint16_t>(classCount++);
    }
  for (int c = 0; c < 256; ++c)
    classOf[c] = classOfCanonical[canonical[c]];

  // The trie of the literals, then the failure links breadth first, which fill every missing
  // step with the step of the longest proper suffix that is a trie state.
  transitions.assign(classCount, -1);
  longestEnding.assign(1, 0);
  for (const TNeedle& needle : needles) {
    size_t state = 0;
    for (const char c : needle.text) {
      int32_t& step = transitions[state * classCount + classOf[static_cast<unsigned char>(c)]];
      if (step < 0) {
        if ((longestEnding.size() + 1) * classCount > kMaxTransitions)
          return false;
        step = static_cast<int32_t>(longestEnding.size());
        longestEnding.push_back(0);
        transitions.resize(transitions.size() + classCount, -1);
      }
      state = static_cast<size_t>(
          transitions[state * classCount + classOf[static_cast<unsigned char>(c)]]);
    }
    longestEnding[state] = std::max<uint32_t>(longestEnding[state], needle.text.size());
  }
  std::vector<int32_t> failure(longestEnding.size(), 0);
  std::vector<int32_t> queue;
  for (size_t k = 0; k < classCount; ++k) {
    int32_t& step = transitions[k];
    if (step < 0)
      step = 0;
    else
      queue.push_back(step);
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const auto state = static_cast<size_t>(queue[head]);
    const auto fail = static_cast<size_t>(failure[state]);
    longestEnding[state] = std::max(longestEnding[state], longestEnding[fail]);
    for (size_t k = 0; k < classCount; ++k) {
      int32_t& step = transitions[state * classCount + k];
      const int32_t viaFailure = transitions[fail * classCount + k];
      if (step < 0) {
        step = viaFailure;
      } else {
        failure[static_cast<size_t>(step)] = viaFailure;
        queue.push_back(step);
      }
    }
  }
  TCharSet firstChars;
  for (int c = 1; c < 256; ++c)
    if (transitions[classOf[c]] != 0)
      firstChars.Add(static_cast<unsigned char>(c));
  firstCharFilter = {};
  firstCharFilter.count = 1;
  firstCharFilterSet = transitions[classOf[0]] == 0 &&
                       byte_scan::MakeByteClass(firstChars.bits, firstCharFilter.classes[0]);
  return true;
}

const char* TLiteralSetFinder::Find(const char* from, const char* to, const char* end) const {
  if (from >= to || end - from < static_cast<ptrdiff_t>(shortest))
    return nullptr;
  switch (scan) {
  case TSetScan::None:
    return nullptr;
  case TSetScan::OneLiteral:
    return byte_scan::FindLiteralWith(oneLiteral, from, to, end);
  case TSetScan::PlaceFilter:
    return FindFiltered(from, to, end);
  case TSetScan::EachLiteral:
    return FindEachLiteral(from, to, end);
  case TSetScan::Automaton:
    return FindByAutomaton(from, to, end);
  }
  return nullptr;
}

bool TLiteralSetFinder::MatchesAt(const char* p, const char* end) const {
  for (const TNeedle& needle : needles) {
    const size_t length = needle.text.size();
    if (static_cast<size_t>(end - p) < length)
      continue;
    if (needle.folds ? byte_scan::MatchesFolded(p, needle.text.data(), length, swapped)
                     : std::memcmp(p, needle.text.data(), length) == 0)
      return true;
  }
  return false;
}

// The filter reads below each place + the shortest length, so it stops where the shortest
// literal would pass `end`.
const char* TLiteralSetFinder::FindFiltered(const char* from, const char* to,
                                            const char* end) const {
  const char* last = std::min(to, end - shortest + 1);
  for (const char* p = from; p < last; ++p) {
    p = byte_scan::FindFilteredStart(p, last, placeFilter);
    if (p == nullptr)
      return nullptr;
    if (MatchesAt(p, end))
      return p;
  }
  return nullptr;
}

// Stretch by stretch, each literal's scan looks for it before the nearest place found so far; the
// first stretch where one stands holds the answer. A literal at `from` itself, as at a start that
// a scan for the same set found, is seen by comparing the literals there, before any scan.
const char* TLiteralSetFinder::FindEachLiteral(const char* from, const char* to,
                                               const char* end) const {
  if (MatchesAt(from, end))
    return from;
  size_t stretch = kFirstStretch;
  for (const char* stretchFrom = from; stretchFrom < to; stretch *= 2) {
    const char* stretchTo =
        static_cast<size_t>(to - stretchFrom) > stretch ? stretchFrom + stretch : to;
    const char* nearest = nullptr;
    for (const byte_scan::TLiteralFinder& finder : eachLiteral) {
      const char* found = byte_scan::FindLiteralWith(finder, stretchFrom,
                                                     nearest != nullptr ? nearest : stretchTo, end);
      if (found != nullptr)
        nearest = found;
    }
    if (nearest != nullptr)
      return nearest;
    stretchFrom = stretchTo;
  }
  return nullptr;
}

// The automaton reports a literal where it ends; the earliest start among those found is final
// once the scan is a longest literal past it, since a literal that ends later and starts before
// it would be longer. In the start state the scan jumps to the next first char of a literal.
const char* TLiteralSetFinder::FindByAutomaton(const char* from, const char* to,
                                               const char* end) const {
  const char* best = nullptr;
  const auto longestLength = static_cast<ptrdiff_t>(longest);
  size_t state = 0;
  for (const char* p = from; p < end; ++p) {
    if (state == 0) {
      if (best != nullptr || p - from >= to - from)
        break;
      if (firstCharFilterSet) {
        p = byte_scan::FindFilteredStart(p, std::min(to, end), firstCharFilter);
        if (p == nullptr)
          return nullptr;
      }
    }
    state = static_cast<size_t>(
        transitions[state * classCount + classOf[static_cast<unsigned char>(*p)]]);
    const ptrdiff_t afterP = p + 1 - from;
    if (longestEnding[state] != 0) {
      const ptrdiff_t start = afterP - static_cast<ptrdiff_t>(longestEnding[state]);
      if (best == nullptr || start < best - from)
        best = from + start;
    }
    if (best != nullptr ? afterP >= (best - from) + longestLength
                        : afterP + 1 - longestLength >= to - from)
      break;
  }
  return best != nullptr && best < to ? best : nullptr;
}

} // namespace byte_scan
