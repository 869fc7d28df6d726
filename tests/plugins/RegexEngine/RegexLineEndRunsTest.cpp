// Line-end runs: a pattern that is a run of one class up to a multi-line "$" is tried only at the
// first place of each run that ends at a line end, and skips no match on LF, CR and CR LF lines.
// Covers plugins/RegexEngine/RegexLineEndRuns.cpp.
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexLineEndRunsTest, ThePlanTakesItForAnUnboundedRunUpToALineEnd) {
  const struct {
    const char* pattern;
    bool lineEndRuns;
  } cases[] = {
      {R"((?m)[ \t]+$)", true},      {R"((?m) +$)", true},   {R"((?m)[ \t]{2,}?$)", true},
      {R"((?m)[ \t]{1,3}$)", false}, {R"((?m)\s+$)", false}, {R"((?m)[ \t]+$x)", false},
  };
  for (const bool foldCase : {false, true})
    for (const auto& c : cases)
      EXPECT_EQ(PlannedStart(c.pattern, foldCase) == "line-end-runs", c.lineEndRuns)
          << c.pattern << (foldCase ? " (i)" : "");
}

TEST(RegexLineEndRunsTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped({R"((?m)[ \t]+$)", R"((?m) +$)", R"((?m)\t{2,}?$)", R"((?m)a+$)"},
                       {" ", "  ", "\t", "a", "b", "\n", "\r", "\r\n", " a", "a "}, 80, 20260109);
}

} // namespace
