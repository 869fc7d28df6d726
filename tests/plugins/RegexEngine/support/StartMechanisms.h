// The checks that each start mechanism's tests share: which start strategy the plan gives a
// pattern, and that the candidates of the plan's scans skip no match.
// Entry points: PlanOf, PlannedStart, ExpectStartTakenFor, ExpectPlanFlagFor,
// ExpectNoMatchSkipped. Used by the Regex*Test.cpp of each
// mechanism that RegexPlan.h lists.
#pragma once

#include "RegexPlan.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The plan of a pattern in a case mode, with the extra prefilters on or off.
regex_plan::TSearchPlan PlanOf(const std::string& pattern, bool foldCase, bool prefilters = true);

// The name of the start strategy of that plan.
std::string PlannedStart(const std::string& pattern, bool foldCase, bool prefilters = true);

// A pattern, and whether the plan takes the mechanism under test for it.
struct TPlannedCase {
  const char* pattern;
  bool taken;
};

// In both case modes, the plan with the extra prefilters starts with `start` for exactly the
// patterns marked taken.
void ExpectStartTakenFor(const char* start, std::span<const TPlannedCase> cases);

// In both case modes, the plan's flag (such as pivotRuns) is on with the extra prefilters for
// exactly the patterns marked taken, and off without them for all.
void ExpectPlanFlagFor(bool regex_plan::TSearchPlan::*flag, std::span<const TPlannedCase> cases);

// Each pattern, in both case modes, over `rounds` subjects made of `pieces`: from the first
// position and from a later one, the matches and groups with the extra prefilters are those
// without them, and from the first position they are the reference matcher's as well.
void ExpectNoMatchSkipped(const std::vector<std::string>& patterns,
                          const std::vector<std::string>& pieces, int rounds, uint32_t seed);
