// The candidates before a pivot char begin where a walk back over the nodes before the pivot, the
// last first, ends: the plan counts those nodes for the patterns whose nodes all have a class,
// and the matches and groups stay as they are without the prefilters. Covers
// plugins/RegexEngine/RegexPivotStages.cpp and SearchPivotRuns (RegexPivotRuns.cpp).
#include "RegexEngine.h"
#include "RegexPlan.h"
#include "support/MatchTable.h"
#include "support/RandomPatterns.h"
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(RegexPivotStagesTest, ThePlanCountsTheNodesBeforeThePivot) {
  const struct {
    const char* pattern;
    int32_t stages; // 0: the run is every char that a node before the pivot takes
  } cases[] = {
      {R"(\b[A-Za-z_]\w*\s*\()", 3},
      {R"(\w+\s*=\s*\w+)", 2},
      {R"(\w{1,3}\s*=)", 2},
      {R"((\w+)\s*=)", 2},
      {R"(((\w+))(?#c)\s*=)", 2},
      {R"(a\w{1,2}\s*;)", 3},
      {R"((?m)\w*$\s*;)", 2},
      // An alternation or a loop before the pivot has no single class and count.
      {R"((a|b)\s*;)", 0},
      {R"((\w+\s*)+=)", 0},
  };
  for (const bool foldCase : {false, true}) {
    for (const auto& c : cases) {
      const std::string where = std::string(c.pattern) + (foldCase ? " (i)" : "");
      const regex_plan::TSearchPlan plan = PlanOf(c.pattern, foldCase);
      EXPECT_TRUE(plan.pivotRuns) << where;
      EXPECT_EQ(plan.pivotStages, c.stages) << where;
      EXPECT_NE(
          regex_plan::DescribePlan(plan).find(
              "pivot stages: " + (c.stages == 0 ? std::string("none") : std::to_string(c.stages))),
          std::string::npos)
          << where;
      EXPECT_EQ(PlanOf(c.pattern, foldCase, false).pivotStages, 0) << where;
    }
  }
}

std::string RandomPieces(std::mt19937& random, size_t count) {
  static const char* const pieces[] = {"a",  "b",  "ab", "abc", " ",  "  ", "\n", "\r\n", "=",
                                       ";",  "(",  "x",  "_",   "9",  "\t", "B",  "A",    "bb",
                                       "==", "a(", " (", "x =", "=y", "$",  "aB", "(("};
  return RandomPieceSubject(random, pieces, count);
}

TEST(RegexPivotStagesTest, StagesChangeNoMatchNorGroup) {
  const std::vector<std::string> patterns = {
      R"(\b[A-Za-z_]\w*\s*\()", R"(\w+\s*=\s*\w+)", R"(\w{1,3}\s*=)",  R"((\w+)\s*=)",
      R"(((\w+))\s*=)",         R"(ab{1,2}\s*;)",   R"((?m)\w*$\s*;)", R"(\w{2}\s?;)",
      R"(a\w*?b\s*\()",         R"(x?\s{0,2}=)",    R"(\w+\s+\w+\()",  R"([ab]{2,}9?;)",
  };
  std::mt19937 random(20261227);
  for (int round = 0; round < 200; ++round) {
    const std::string subject = RandomPieces(random, 1 + round % 37);
    const int offset = 1 + static_cast<int>(round % (subject.size() + 1));
    for (const bool foldCase : {false, true})
      for (const std::string& pattern : patterns)
        ASSERT_EQ(MatchesUnder(pattern, subject, true, {.caseInsensitive = foldCase}, offset),
                  MatchesUnder(pattern, subject, false, {.caseInsensitive = foldCase}, offset))
            << "pattern " << pattern << " subject " << testing::PrintToString(subject) << " offset "
            << offset << " i " << foldCase;
  }
}

// The walk stops at a stage's most count and at a char of no class, and reaches back over a word
// longer than any window.
TEST(RegexPivotStagesTest, TheWalkBackFindsTheEarliestStart) {
  const auto first = [](const std::string& pattern, const std::string& subject) {
    const std::vector<TMatchSpans> matches = MatchesUnder(pattern, subject, true);
    return matches.empty() ? TSpan{-1, 0} : matches[0][0];
  };
  EXPECT_EQ(first(R"(\w{2}\s*=)", "abcd  =x"), (TSpan{3, 5}));
  EXPECT_EQ(first(R"(\b[A-Za-z_]\w*\s*\()", "int foo bar (x)"), (TSpan{9, 5}));
  EXPECT_EQ(first(R"(\b[A-Za-z_]\w*\s*\()", "f\n\n  (x)"), (TSpan{1, 6}));
  const std::string longWord(5000, 'w');
  EXPECT_EQ(first(R"(\w+\s*=)", "; " + longWord + " ="), (TSpan{3, 5002}));
  EXPECT_EQ(first(R"(ab{1,2}\s*;)", "abbb ; abb;"), (TSpan{8, 4}));
}

} // namespace
