// The byte classes of an automaton, made by refining one class of all bytes with each set in
// turn: a class is split into its bytes inside the set and those outside. Entry point:
// ByteClassesOf. Tests: tests/plugins/RegexEngine/RegexDfaByteClassesTest.cpp.
#include "RegexDfaByteClasses.h"

#include <map>
#include <utility>

namespace regex_dfa {

namespace {

void Refine(std::array<uint16_t, 256>& classOf, const TRegexCharSet& set) {
  std::map<std::pair<uint16_t, bool>, uint16_t> renumbered;
  for (int c = 0; c < 256; ++c) {
    const std::pair<uint16_t, bool> key{classOf[c], set.Has(static_cast<unsigned char>(c))};
    const auto found = renumbered.try_emplace(key, static_cast<uint16_t>(renumbered.size()));
    classOf[c] = found.first->second;
  }
}

// Classes numbered in the order of their least bytes, so the numbering depends on the grouping
// alone.
TByteClasses Numbered(const std::array<uint16_t, 256>& classOf) {
  TByteClasses classes;
  std::map<uint16_t, uint16_t> number;
  for (int c = 0; c < 256; ++c) {
    const auto found = number.try_emplace(classOf[c], static_cast<uint16_t>(number.size()));
    if (found.second)
      classes.representative.push_back(static_cast<uint8_t>(c));
    classes.classOf[c] = found.first->second;
  }
  return classes;
}

TRegexCharSet SetOfOne(char c) {
  TRegexCharSet set;
  set.Add(static_cast<unsigned char>(c));
  return set;
}

} // namespace

TByteClasses ByteClassesOf(const std::vector<TRegexCharSet>& sets,
                           const std::vector<TRegexCharSet>& profileSets) {
  std::array<uint16_t, 256> classOf{};
  for (const TRegexCharSet& set : sets)
    Refine(classOf, set);
  for (const TRegexCharSet& set : profileSets)
    Refine(classOf, set);
  return Numbered(classOf);
}

std::vector<TRegexCharSet> ProfileSetsOf(const regex_program::TCharSettings& chars, uint32_t used) {
  const uint8_t before = BeforeBitsRead(used);
  const uint8_t at = AtBitsRead(used);
  std::vector<TRegexCharSet> sets;
  if ((before & kBeforeWord) || (at & kAtWord))
    sets.push_back(chars.wordChars);
  if ((before & kBeforeLineBreak) || (at & kAtLineBreak))
    sets.push_back(chars.lineBreaks);
  if (chars.pairedSeparatorSet && (before & kBeforePairedFirst))
    sets.push_back(SetOfOne(chars.pairedSeparatorFirst));
  if (chars.pairedSeparatorSet && (at & kAtPairedSecond))
    sets.push_back(SetOfOne(chars.pairedSeparatorSecond));
  if ((at & kAtSwappedNul) && chars.SwapCase('\0') != '\0')
    sets.push_back(SetOfOne(chars.SwapCase('\0')));
  return sets;
}

} // namespace regex_dfa
