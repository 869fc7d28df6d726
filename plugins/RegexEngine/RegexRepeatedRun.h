// The repeated-run check (RegexRepeatedRun.cpp) of a pattern that begins with a group of one class
// repeat, a gap and a reference to the group, as «\b(\w+)\s+\1\b»: the analysis gives the classes
// of the group, the gap's steps and its run; the check turns down a start whose runs and chars
// cannot hold a match. Entry points: RepeatedRunOf, RepeatsItsRun.
// Tests: tests/plugins/RegexEngine/RegexRepeatedRunTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

#include <optional>

namespace regex_repeated_run {

constexpr int kMaxSteps = 8;

// A match begins with a group of a run of groupSet chars, a gap of one char of each of the steps,
// then a run of gapSet chars when endsInRun, and a reference to the group, which compares through
// SwapCase when it folds.
struct TRepeatedRun {
  bool folds = false;
  bool endsInRun = false;
  int stepCount = 0;
  TRegexCharSet groupSet;
  TRegexCharSet steps[kMaxSteps];
  TRegexCharSet gapSet;
};

std::optional<TRepeatedRun> RepeatedRunOf(const regex_program::TCompiledProgram& program,
                                          const char* soleChain);

// Whether a match can begin at `position` (in a subject that ends with a NUL) as the run says.
bool RepeatsItsRun(const TRepeatedRun& run, const regex_program::TCharSettings& chars,
                   const char* position);

} // namespace regex_repeated_run
