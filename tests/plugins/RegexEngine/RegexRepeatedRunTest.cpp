// The check before an attempt of a pattern such as «\b(\w+)\s+\1\b» or «(\w+)-\1»: the plan has
// it for that shape only, and the matches and groups stay as they are without the prefilters, in
// both case modes and under other word and space chars. Covers
// plugins/RegexEngine/RegexRepeatedRun.cpp.
#include "RegexEngine.h"
#include "RegexPlan.h"
#include "support/MatchTable.h"
#include "support/RandomPatterns.h"
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(RegexRepeatedRunTest, ThePlanChecksTheRunsOfTheShapeOnly) {
  const struct {
    const char* pattern;
    bool check;
  } cases[] = {
      {R"(\b(\w+)\s+\1\b)", true},
      {R"((\w+)\s+\1)", true},
      {R"((?#c)\b(\d+)[ab]+\1x)", true},
      {R"((\w+?)\s+?\1)", true},
      // A gap of single chars, before a repeat or without one, also inside a group
      {R"(\b(\w+) \1\b)", true},
      {R"((\w+)-\1)", true},
      {R"(\b(\w{3,}) \1)", true},
      {R"((\w+), \1)", true},
      {R"((\w+) \w\1)", true}, // only the first char of the gap must lack \w
      {R"((\w+)-\s+\1)", true},
      {R"((\w+)(\s+)\1)", true},
      {R"((\w+)\b( )\1)", true},
      // The classes overlap, a repeat may take nothing or has a bound, the gap is empty, too long
      // or of another kind, the group holds more, the reference is to another group.
      {R"((\w+)[a ]+\1)", false},
      {R"((\w+)a\1)", false},
      {R"((\w+)-[\w-]+\1)", false},
      {R"((\w*)\s+\1)", false},
      {R"((\w+)\s*\1)", false},
      {R"((\w{1,5})\s+\1)", false},
      {R"((\w+)\1)", false},
      {R"((\w+)---------\1)", false},
      {R"((\w+)\s+-\1)", false},
      {R"((\w+) (-|=)\1)", false},
      {R"((a\w+)\s+\1)", false},
      {R"((\w+)\s+\1|x)", false},
  };
  for (const bool foldCase : {false, true}) {
    for (const auto& c : cases) {
      const std::string where = std::string(c.pattern) + (foldCase ? " (i)" : "");
      const regex_plan::TSearchPlan plan = PlanOf(c.pattern, foldCase);
      EXPECT_EQ(plan.repeatedRunCheck, c.check) << where;
      EXPECT_NE(regex_plan::DescribePlan(plan).find(std::string("repeated run check: ") +
                                                    (c.check ? "yes" : "no")),
                std::string::npos)
          << where;
      EXPECT_FALSE(PlanOf(c.pattern, foldCase, false).repeatedRunCheck) << where;
    }
  }
}

std::string RandomWords(std::mt19937& random, size_t count) {
  static const char* const pieces[] = {"the",  "The",     "THE", "a", "A",   "ab",  "aB",
                                       "b",    "11",      "1",   " ", "  ",  "\n",  "\t",
                                       ";",    "the the", "x",   "_", "aa",  "ba",  "ab ",
                                       "\r\n", "bab",     "1 1", "-", "a-a", " ;  "};
  return RandomPieceSubject(random, pieces, count);
}

TEST(RegexRepeatedRunTest, TheCheckChangesNoMatchNorGroup) {
  const std::vector<std::string> patterns = {
      R"(\b(\w+)\s+\1\b)", R"((\w+)\s+\1)",    R"((\w+?)\s+?\1)", R"(\b(\d+)[ab]+\1)",
      R"((\w+)\s+\1\w)",   R"(([a-z]+)\s+\1)", R"(\b(\w+) \1\b)", R"((\w+)-\1)",
      R"(\b(\w{2,}) \1)",  R"((\w+) ;\s+\1)",  R"((\w+)(\s)\1)",  R"(([a-z]+)[ \t]\1\b)",
  };
  const std::vector<TCharSettings> settings = {
      {},
      {.caseInsensitive = true},
      {.wordCharacters = "ab1", .spaceCharacters = " ;"},
      {.wordCharacters = "aTt", .spaceCharacters = "\t\n", .caseInsensitive = true},
  };
  ExpectPrefiltersKeepTheMatches(
      patterns, settings, 200, 20261228,
      [](std::mt19937& random, int round) { return RandomWords(random, 1 + round % 29); });
}

// A case swap that takes a digit to a space char: a char inside the gap may then be the one the
// reference begins with, and the check must not turn that start down.
char SwapToSpace(void*, char c) {
  if (c == '1')
    return ' ';
  if (c == ' ')
    return '1';
  return TRegexEngine::DefaultSwapCase(nullptr, c);
}

TEST(RegexRepeatedRunTest, AFoldedReferenceMayBeginInsideTheGap) {
  for (const bool prefilters : {true, false}) {
    TRegexEngine engine;
    engine.SetExtraPrefilters(prefilters);
    engine.SetSwapCase(SwapToSpace, nullptr);
    engine.SetModifierFlag(miI, true);
    engine.SetExpression(R"((\d+)\s+\1)");
    EXPECT_EQ(engine.SearchPlan().repeatedRunCheck, prefilters);
    engine.SetInputString("1  x");
    ASSERT_TRUE(engine.Exec()) << prefilters;
    EXPECT_EQ(engine.MatchText(0), "1  ") << prefilters;
  }
  const TCharSettings defaults;
  const auto texts = [&](const std::string& pattern, const std::string& subject, bool fold) {
    TCharSettings settings = defaults;
    settings.caseInsensitive = fold;
    std::vector<std::string> found;
    for (const TMatchSpans& match : MatchesUnder(pattern, subject, true, settings))
      found.push_back(subject.substr(static_cast<size_t>(match[0].start - 1),
                                     static_cast<size_t>(match[0].length)));
    return found;
  };
  EXPECT_EQ(texts(R"(\b(\w+)\s+\1\b)", "is is it the the then then", false),
            (std::vector<std::string>{"is is", "the the", "then then"}));
  EXPECT_EQ(texts(R"(\b(\w+)\s+\1\b)", "The the\nTHE x", true),
            (std::vector<std::string>{"The the"}));
}

} // namespace
