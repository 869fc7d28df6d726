// Pivot runs: a pattern whose chain passes a char that none of the nodes before it take (the "=" of
// «\w+\s*=\s*\w+») is searched only in the runs before each such char, and skips no match, across
// line breaks too. Covers plugins/RegexEngine/RegexPivotRuns.cpp (the stages of the walk back:
// RegexPivotStagesTest.cpp).
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexPivotRunsTest, ThePlanSearchesTheRunsBeforeARarePivot) {
  const struct {
    const char* pattern;
    bool pivotRuns;
  } cases[] = {
      {R"(\w+\s*=\s*\w+)", true},
      {R"(\w+\s*\(\s*\w+)", true},
      {R"([^;]*;)", true},
      {R"(<[^>]*>)", true},
      // The line literal "=" already limits the candidates to fewer places.
      {R"(\w+[ \t]*=[ \t]*\w+)", false},
      // A pivot no rarer than the first chars.
      {R"(=\s*a)", false},
      {R"(\Aa+=)", false},
  };
  for (const bool foldCase : {false, true})
    for (const auto& c : cases) {
      EXPECT_EQ(PlanOf(c.pattern, foldCase).pivotRuns, c.pivotRuns)
          << c.pattern << (foldCase ? " (i)" : "");
      EXPECT_FALSE(PlanOf(c.pattern, foldCase, false).pivotRuns) << c.pattern;
    }
}

TEST(RegexPivotRunsTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped(
      {R"(\w+\s*=\s*\w+)", R"(\w+\s*\(\s*\w+)", R"([^;]*;)", R"(<[^>]*>)", R"(a+b?[!?])",
       R"(\w+\s*[-+*/]=)"},
      {"a", "b", "ab", "=", "(", ";", "<", ">", "!", "?", "+=", " ", "\n", "\r\n", "\t", "_"}, 80,
      20260106);
}

} // namespace
