// The first-char hint: without the extra prefilters, a pattern led by a literal compared exactly
// tries only the places of the literal's first char (found with memchr), and finds what the
// reference matcher finds; with the prefilters another scan takes that char. Covers
// plugins/RegexEngine/RegexFirstCharHint.cpp.
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexFirstCharHintTest, OnlyTheSearchWithoutPrefiltersScansForTheHint) {
  const struct {
    const char* pattern;
    const char* plain;    // without the prefilters, case-sensitive
    const char* filtered; // with them
  } cases[] = {
      {"x", "first-char-hint", "filtered-starts"},
      {R"("[^"]*")", "first-char-hint", "filtered-starts"},
      {R"(struct\s+\w+)", "first-char-hint", "prefix-literals"},
      {R"(<[^>]*>)", "first-char-hint", "filtered-starts"},
      {R"([xy]z)", "first-char-set", "prefix-literals"},
      {R"(x|y)", "first-char-set", "filtered-starts"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlannedStart(c.pattern, false, false), c.plain) << c.pattern;
    EXPECT_EQ(PlannedStart(c.pattern, false, true), c.filtered) << c.pattern;
    // A literal that folds case has two first chars: no hint.
    EXPECT_EQ(PlannedStart(c.pattern, true, false), "first-char-set") << c.pattern << " (i)";
  }
}

TEST(RegexFirstCharHintTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped({"x", R"("[^"]*")", R"(x\w*y)", R"(xx?)", R"(x+$)", R"(x|)"},
                       {"x", "X", "y", "\"", "xy", "a", " ", "\n", "\r\n", "xx"}, 60, 20260102);
}

} // namespace
