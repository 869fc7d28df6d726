// Line-end runs: a pattern that is a run of a common class up to a multi-line "$" is tried only at
// the first place of each run that ends at a line end, and skips no match on LF, CR and CR LF
// lines. Covers plugins/RegexEngine/RegexLineEndRuns.cpp.
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexLineEndRunsTest, ThePlanTakesItForAnUnboundedRunUpToALineEnd) {
  const TPlannedCase cases[] = {
      {R"((?m)[ \t]+$)", true},
      {R"((?m) +$)", true},
      {R"((?m)[ \t]{2,}?$)", true},
      {R"((?m)[ \t]{1,3}$)", false},
      {R"((?m)\s+$)", false},
      {R"((?m)[ \t]+$x)", false},
      // A class rarer than the line breaks: the start filter with the leading-run skip tries
      // fewer places.
      {R"((?m)\t+$)", false},
  };
  ExpectStartTakenFor("line-end-runs", cases);
}

TEST(RegexLineEndRunsTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped({R"((?m)[ \t]+$)", R"((?m) +$)", R"((?m)\t{2,}?$)", R"((?m)a+$)"},
                       {" ", "  ", "\t", "a", "b", "\n", "\r", "\r\n", " a", "a "}, 80, 20260109);
}

} // namespace
