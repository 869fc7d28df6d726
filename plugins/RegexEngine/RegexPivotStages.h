// The pivot runs' walk back (RegexPivotStages.cpp): the nodes before a pivot node as stages of a
// class and a most count, and the earliest start before a pivot char that they allow.
// Entry points: PivotStagesOf, PivotRunStart. Tests:
// tests/plugins/RegexEngine/RegexPivotStagesTest.cpp.
#pragma once

#include "ByteClassScan.h"
#include "RegexCompiledProgram.h"

#include <cstdint>

namespace regex_pivot_stages {

struct TPivotStage {
  TRegexCharSet chars;
  int32_t max = 0;
};

constexpr int kMaxPivotStages = 8;

// count 0: the nodes before the pivot are not all stages.
struct TPivotStages {
  TPivotStage stages[kMaxPivotStages];
  int count = 0;
};

TPivotStages PivotStagesOf(const regex_program::TCompiledProgram& program, const char* soleChain,
                           const char* pivotNode);

// A pivot-run scan: a match begins in a run of `prefix` chars (or, with stages, of the stages'
// chars) that ends right before a char that `filter` takes.
struct TPivotRuns {
  byte_scan::TStartFilter filter;
  TRegexCharSet prefix;
  TPivotStages stages;
};

// Where the candidates before `pivot` (a place of a pivot char, `from` or after it) begin.
const char* PivotRunStart(const TPivotRuns& runs, const char* from, const char* pivot);

} // namespace regex_pivot_stages
