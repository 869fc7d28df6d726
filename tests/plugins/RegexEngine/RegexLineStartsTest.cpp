// Line starts: a pattern led by a multi-line "^" is tried only at the subject's start and after a
// line-start char, and skips no match on LF, CR and CR LF lines. Covers
// plugins/RegexEngine/RegexLineStarts.cpp.
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexLineStartsTest, ThePlanTakesItForAPatternLedByAMultiLineCaret) {
  const struct {
    const char* pattern;
    const char* start;
  } cases[] = {
      {R"((?m-s)^.{5,}$)", "line-starts"},
      {R"((?m)^\w+\()", "line-starts"},
      {R"((?m)^\s*#\s*include)", "line-starts"},
      // A literal after the caret is rarer than a line start.
      {R"((?m)^abc)", "prefix-literals"},
      // Without the m modifier "^" is the subject's start only.
      {R"(^\w+)", "anchored"},
  };
  for (const bool foldCase : {false, true})
    for (const auto& c : cases)
      EXPECT_EQ(PlannedStart(c.pattern, foldCase), c.start)
          << c.pattern << (foldCase ? " (i)" : "");
}

TEST(RegexLineStartsTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped(
      {R"((?m-s)^.{3,}$)", R"((?m)^\w+\()", R"((?m)^\s*#\s*a)", R"((?m)^)", R"((?m)^$)"},
      {"a", "ab", "(", "#", " ", "\t", "\n", "\r", "\r\n", "x"}, 80, 20260108);
}

} // namespace
