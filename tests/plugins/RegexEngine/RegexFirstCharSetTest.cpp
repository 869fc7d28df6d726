// The first-character set's scan: a pattern that no other scan serves tries each position whose
// char can begin a match, the end position too when a match can be empty, and finds what the
// reference matcher finds. Covers plugins/RegexEngine/RegexFirstCharSet.cpp.
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexFirstCharSetTest, ThePlanFallsBackToItWhereNoScanServes) {
  // A match that can be empty, or a first char of every kind: no filter takes the set.
  for (const char* pattern : {R"(.*a)", R"(x|)", R"([^;]*;)", R"(\w*)", R"((a|b)?)"})
    for (const bool foldCase : {false, true}) {
      EXPECT_EQ(PlannedStart(pattern, foldCase), "first-char-set") << pattern;
      EXPECT_EQ(PlannedStart(pattern, foldCase, false), "first-char-set") << pattern;
    }
}

TEST(RegexFirstCharSetTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped({R"(.*a)", R"(x|)", R"([^;]*;)", R"(\w*)", R"((a|b)?)", R"(\s*$)"},
                       {"a", "b", "x", ";", " ", "\n", "\r", "A", "_", "ab;"}, 60, 20260103);
}

} // namespace
