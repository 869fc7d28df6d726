// Class runs: a pattern led by a repeat of at least three chars of one class tries only the places
// where that many chars of the class begin, and skips no match. Covers
// plugins/RegexEngine/RegexClassRuns.cpp.
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexClassRunsTest, ThePlanTakesItForALeadingRepeatOfThreeCharsOrMore) {
  const TPlannedCase cases[] = {
      {R"([0-9a-f]{16})", true}, {R"(\b[0-9A-F]{8}\b)", true}, {R"([^\r\n]{160,})", true},
      {R"([a-z]{3,}\()", true},  {R"([a-z]{2}x)", false},      {R"([a-z]*x)", false},
      {R"((ab){3}c)", false},
  };
  ExpectStartTakenFor("class-runs", cases);
}

TEST(RegexClassRunsTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped(
      {R"([0-9a-f]{4})", R"(\b[0-9A-F]{3}\b)", R"([^\r\n]{6,})", R"([a-z]{3,}\()",
       R"([ab]{3,5}?c)"},
      {"a", "b", "c", "f", "0", "9", "A", "F", "g", "(", " ", "\n", "\r\n", "ab", "abc", "dead"},
      80, 20260104);
}

} // namespace
