// Pivot runs (RegexPivotRuns.cpp): a node on the top-level chain that always takes a char of a
// class that none of the nodes before it can take, such as "=" in «\w+\s*=\s*\w+»: a match then
// begins in the run of those nodes' chars that ends right before a char of the class, so only
// such runs are searched. Entry points: PivotCandidatesOf (the analysis), TRegexEngine::
// SearchPivotRuns (the scan); the walk back over a run by stages: RegexPivotStages.h.
// Tests: tests/plugins/RegexEngine/RegexPivotRunsTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"
#include "RegexPivotStages.h"

#include <vector>

namespace regex_pivot_runs {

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
std::vector<TPivotCandidate> PivotCandidatesOf(const regex_program::TCompiledProgram& program,
                                               const char* soleChain);

} // namespace regex_pivot_runs
