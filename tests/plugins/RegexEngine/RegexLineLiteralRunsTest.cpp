// Line literal runs: when no match crosses a line break and each holds a literal of the inner set,
// only the stretch of a line before an occurrence of one is searched, and no match is skipped.
// Covers plugins/RegexEngine/RegexLineLiteralRuns.cpp.
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexLineLiteralRunsTest, ThePlanSearchesTheStretchesBeforeALineLiteral) {
  const TPlannedCase cases[] = {
      {R"(\w+[ \t]*=[ \t]*\w+)", true},
      {R"(\b\w*(Buffer|Handle|Count)\w*\b)", true},
      {R"(\w+->\w+)", true},
      {R"((a|b)*c)", true},
      // A match may cross a line break.
      {R"(\w+\s*=\s*\w+)", false},
      // The literal leads every match: the prefix scan finds it.
      {R"(struct\s+\w+)", false},
  };
  ExpectPlanFlagFor(&regex_plan::TSearchPlan::lineLiteralRuns, cases);
}

TEST(RegexLineLiteralRunsTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped({R"(\w+[ \t]*=[ \t]*\w+)", R"(\b\w*(ab|Cd)\w*\b)", R"(\w+->\w+)",
                        R"((a|b)*c)", R"([a-z]+=[0-9])"},
                       {"a", "b", "c", "C", "d", "ab", "cd", "=", "->", "-", ">", "1", " ", "\t",
                        "\n", "\r\n", "\r"},
                       80, 20260107);
}

} // namespace
