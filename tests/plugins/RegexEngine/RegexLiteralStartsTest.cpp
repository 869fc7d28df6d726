// Prefix literals: a pattern whose every match begins with a literal of two chars or more (of an
// alternation, through groups, in either case) is tried only where one stands, and skips no match.
// Covers plugins/RegexEngine/RegexLiteralStarts.cpp (the sets themselves: RegexLiteralsTest.cpp).
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexLiteralStartsTest, ThePlanTakesItForLiteralsThatLeadEveryMatch) {
  const TPlannedCase cases[] = {
      {R"(struct\s+\w+)", true}, {R"((error|warning|fatal))", true},
      {R"(foo|bar|baz)", true},  {R"((?m)^abc)", true},
      {R"(ab+c)", true},         {"x", false},
      {R"(\w+abc)", false},
  };
  ExpectStartTakenFor("prefix-literals", cases);
}

TEST(RegexLiteralStartsTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped(
      {R"(ab\s+\w+)", R"((ab|ba|cab))", R"(ab|bc|ca)", R"((?m)^ab)", R"(ab+c)", R"(\bab\w*)"},
      {"a", "b", "c", "ab", "AB", "Ba", "cab", " ", "\n", "\r\n", "_"}, 80, 20260110);
}

} // namespace
