// Pivot runs: a pattern whose chain passes a char that none of the nodes before it take (the "=" of
// «\w+\s*=\s*\w+») is searched only in the runs before each such char, and skips no match, across
// line breaks too. Covers plugins/RegexEngine/RegexPivotRuns.cpp (the stages of the walk back:
// RegexPivotStagesTest.cpp).
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexPivotRunsTest, ThePlanSearchesTheRunsBeforeARarePivot) {
  const TPlannedCase cases[] = {
      {R"(\w+\s*=\s*\w+)", true},
      {R"(\w+\s*\(\s*\w+)", true},
      {R"([^;]*;)", true},
      {R"(<[^>]*>)", true},
      // A pivot rarer than a line start limits the line starts' candidates.
      {R"((?m)^\s*#\s*include)", true},
      {R"((?m)^\s*\})", true},
      // A pivot ("i") about as common as a line break: the line starts alone.
      {R"((?m)^\s*import\s+\w+)", false},
      // The line literal "=" already limits the candidates to fewer places.
      {R"(\w+[ \t]*=[ \t]*\w+)", false},
      // A pivot no rarer than the first chars.
      {R"(=\s*a)", false},
      {R"(\Aa+=)", false},
  };
  ExpectPlanFlagFor(&regex_plan::TSearchPlan::pivotRuns, cases);
}

TEST(RegexPivotRunsTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped({R"(\w+\s*=\s*\w+)", R"(\w+\s*\(\s*\w+)", R"([^;]*;)", R"(<[^>]*>)",
                        R"(a+b?[!?])", R"(\w+\s*[-+*/]=)", R"((?m)^\s*#\s*a)", R"((?m)^\s*\})"},
                       {"a", "b", "ab", "=", "(", ";", "<", ">", "!", "?", "+=", "#", "}", " ",
                        "\n", "\r\n", "\r", "\t", "_"},
                       80, 20260106);
}

} // namespace
