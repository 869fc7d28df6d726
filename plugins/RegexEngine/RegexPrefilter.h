// The analyses of a compiled program behind the compile hints and the prefilters that are not
// start scans of their own: the hints (a leading literal's first char, "\A", the literal a
// pattern that begins with a repeat must contain), the program's traits (line breaks,
// back-references), whether matches lie within lines, the required literal, the leading run and
// the repeated first char of «(\w)\1». Each is a
// function of the program that returns its facts (RegexPrefilter.cpp); ChoosePlan (RegexPlan.h)
// puts them in the plan. Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

#include <cstdint>
#include <string>

namespace regex_prefilter {

using regex_program::TCompiledProgram;

// The compile hints of a pattern with a sole top-level alternative: the char of a leading literal,
// whether it begins with "\A", and, when its first piece is a repeat (leadingRepeat, as the
// parser found), the longest literal of its chain, which every subject with a match contains.
struct TSearchHints {
  char firstCharHint = 0;
  bool anchoredAtStart = false;
  std::string mustContain; // empty: none
};
TSearchHints SearchHintsOf(const TCompiledProgram& program, bool leadingRepeat);

struct TProgramTraits {
  bool consumesLineBreak = false; // some node can consume a CR or an LF
  bool hasBackRef = false;
};
TProgramTraits ProgramTraitsOf(const TCompiledProgram& program);

// Whether every match is non-empty and lies inside one line, independent of the breaks around it
// (TRegexEngine::MatchesLieWithinLines); firstChars is the program's first-character set.
bool MatchesWithinLines(const TCompiledProgram& program, const TProgramTraits& traits,
                        const TRegexCharSet& firstChars);

// A literal that every match holds, at least `lead` chars after the match's start, compared
// through SwapCase when it folds; empty when none is known.
struct TRequiredLiteral {
  std::string text;
  bool folds = false;
  int32_t lead = 0;
};
TRequiredLiteral RequiredLiteralOf(const TCompiledProgram& program, const char* soleChain);

// The single-char node of a leading «X+» (or another unbounded repeat) after whose failed attempt
// the rest of X's run is ruled out; nullptr for none.
const char* LeadingRunOperandOf(const char* soleChain, const TProgramTraits& traits);

// A pattern that begins with a group of `distance` chars and a reference to it: a match at p has
// p's char again at p + distance (or its SwapCase, when the reference folds). asciiSwap: SwapCase
// gives every char itself or its other ASCII case, so a vector test of bit 0x20 can compare them.
struct TBackRefCheck {
  int32_t distance = 0; // 0: none
  bool folds = false;
  bool asciiSwap = false;
};
TBackRefCheck BackRefCheckOf(const TCompiledProgram& program, const char* soleChain);

} // namespace regex_prefilter
