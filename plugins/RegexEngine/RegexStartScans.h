// The analyses behind the vectorised start scans (RegexStartScans.cpp): the class run a pattern
// begins with, the chars that can stand second in a match, the pivot nodes of the top-level
// chain and the chars before the line literal. Each is a function of the compiled program that
// returns its facts; ChoosePlan (RegexPlan.h) weighs them and builds the scans.
// Entry points: LeadingClassRunOf, SecondCharsOf, PivotCandidatesOf, LinePrefixOf.
// Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp, RegexPlanTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"
#include "RegexPivotStages.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace regex_start_scans {

using regex_program::TCompiledProgram;

// A pattern that begins with a repeat of at least `min` chars of one class (of a one-char
// node): a match begins where `min` chars of the class stand. min 0: none.
struct TLeadingClassRun {
  int32_t min = 0;
  TRegexCharSet chars;
};
TLeadingClassRun LeadingClassRunOf(const TCompiledProgram& program, const char* soleChain);

// The chars that can stand second in a match, when every top-level alternative begins with a
// literal, a one-char node or a repeat of one; nothing for any other start.
std::optional<TRegexCharSet> SecondCharsOf(const TCompiledProgram& program);

// A node on the top-level chain, after at least one that consumes chars, that always takes a
// char of `chars`, none of which the nodes before it (whose chars are `prefix`) can take: a
// match that passes it takes a run of prefix chars, then a pivot char.
struct TPivotCandidate {
  const char* node = nullptr;
  TRegexCharSet prefix;
  TRegexCharSet chars;
  regex_pivot_stages::TPivotStages stages; // of the nodes before it
};
// The pivot candidates in chain order.
std::vector<TPivotCandidate> PivotCandidatesOf(const TCompiledProgram& program,
                                               const char* soleChain);

// The chars that the nodes of the chain from `soleChain` up to `literalNode` take, when each of
// them is a node whose chars are known; nothing otherwise.
std::optional<TRegexCharSet> LinePrefixOf(const TCompiledProgram& program, const char* soleChain,
                                          const char* literalNode);

} // namespace regex_start_scans
