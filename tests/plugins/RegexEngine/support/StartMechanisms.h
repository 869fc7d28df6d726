// The checks that each start mechanism's tests share: which start strategy the plan gives a
// pattern, and that the candidates of the plan's scans skip no match.
// Entry points: PlannedStart, PlanOf, ExpectNoMatchSkipped. Used by the Regex*Test.cpp of each
// mechanism that RegexPlan.h lists.
#pragma once

#include "RegexPlan.h"

#include <cstdint>
#include <string>
#include <vector>

// The plan of a pattern in a case mode, with the extra prefilters on or off.
regex_plan::TSearchPlan PlanOf(const std::string& pattern, bool foldCase, bool prefilters = true);

// The name of the start strategy of that plan.
std::string PlannedStart(const std::string& pattern, bool foldCase, bool prefilters = true);

// Each pattern, in both case modes, over `rounds` subjects made of `pieces`: from the first
// position and from a later one, the matches and groups with the extra prefilters are those
// without them, and from the first position they are the reference matcher's as well.
void ExpectNoMatchSkipped(const std::vector<std::string>& patterns,
                          const std::vector<std::string>& pieces, int rounds, uint32_t seed);
