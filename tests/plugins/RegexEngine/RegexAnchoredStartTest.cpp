// The anchored start: a pattern that begins with "\A" is tried at the search's first position only,
// with the extra prefilters and without them, and finds what the reference matcher finds. Covers
// plugins/RegexEngine/RegexAnchoredStart.cpp.
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexAnchoredStartTest, ThePlanAnchorsExactlyThePatternsLedByTheSubjectStart) {
  const struct {
    const char* pattern;
    bool anchored;
  } cases[] = {
      {R"(\Aab)", true},   {R"(\A\w+)", true}, {R"(\A(a|b)+c)", true},
      {R"(\Aa|b)", false}, {R"(a\A)", false},  {R"((?m)^ab)", false},
  };
  for (const bool foldCase : {false, true})
    for (const bool prefilters : {true, false})
      for (const auto& c : cases)
        EXPECT_EQ(PlannedStart(c.pattern, foldCase, prefilters) == "anchored", c.anchored)
            << c.pattern << (foldCase ? " (i)" : "") << (prefilters ? "" : " without prefilters");
}

TEST(RegexAnchoredStartTest, ItsOneCandidateSkipsNoMatch) {
  ExpectNoMatchSkipped({R"(\Aab)", R"(\A\w+)", R"(\A(a|b)+c)", R"(\A)", R"(\A\s*a)"},
                       {"a", "b", "ab", "c", " ", "\n", "A", "1"}, 60, 20260101);
}

} // namespace
