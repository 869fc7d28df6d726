// A pattern that begins with "\b" and a word char is tried only at word starts: the plan says so
// for the patterns it holds for and for no other, whatever scan finds its candidates, and the
// matches and groups stay as they are without the prefilters, under other word chars too. Covers
// plugins/RegexEngine/RegexWordStarts.cpp and its use in RegexSearch.cpp.
#include "RegexEngine.h"
#include "RegexPlan.h"
#include "support/MatchTable.h"
#include "support/RandomPatterns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using regex_plan::TStartStrategy;
using enum TStartStrategy;

struct TWordStartCase {
  const char* pattern;
  TStartStrategy start;
  bool wordStartsOnly;
};

// The same in both case modes.
const TWordStartCase kWordStartCases[] = {
    {R"(\b[A-Za-z_]\w*\s*\()", FilteredStarts, true},
    {R"(\b(int|long|short)\s+\w+)", PrefixLiterals, true},
    {R"(\b(\w+)\s+\1\b)", FilteredStarts, true},
    {R"((?#c)\b\w+=)", FilteredStarts, true},
    // A prefix literal set is found by its own scan; the check before an attempt still holds.
    {R"(\b0[xX][0-9a-fA-F]+\b)", PrefixLiterals, true},
    {R"(\bstruct\s+\w+)", PrefixLiterals, true},
    {R"(\b[0-9A-F]{8}\b)", ClassRuns, true},
    // A first char that is no word char, an end, or another assertion first: not at word starts.
    {R"(\b[;,]\w)", FilteredStarts, false},
    {R"(\b\w*)", FirstCharSet, false},
    {R"(\B\w+)", FilteredStarts, false},
    {R"(\w\b\w+)", FilteredStarts, false},
    {R"(\bab|cd)", PrefixLiterals, false},
};

TEST(RegexWordStartsTest, ThePlanTriesWordStartsExactlyWhenTheyHold) {
  for (const bool foldCase : {false, true}) {
    for (const TWordStartCase& c : kWordStartCases) {
      const std::string where = std::string(c.pattern) + (foldCase ? " (i)" : "");
      TRegexEngine engine;
      engine.SetModifierFlag(miI, foldCase);
      engine.SetExpression(c.pattern);
      const regex_plan::TSearchPlan plan = engine.SearchPlan();
      EXPECT_EQ(regex_plan::StartStrategyName(plan.start), regex_plan::StartStrategyName(c.start))
          << where;
      EXPECT_EQ(plan.wordStartsOnly, c.wordStartsOnly) << where;
      EXPECT_NE(regex_plan::DescribePlan(plan).find(std::string("word starts only: ") +
                                                    (c.wordStartsOnly ? "yes" : "no")),
                std::string::npos)
          << where;
      engine.SetExtraPrefilters(false);
      EXPECT_FALSE(engine.SearchPlan().wordStartsOnly) << where;
    }
  }
}

// Word chars that make the first chars of «\b\w» no word chars, or none at all, leave the plan
// without the word-start check; any other word chars keep it.
TEST(RegexWordStartsTest, TheWordCharsDecideWhetherAMatchBeginsAtAWordStart) {
  const struct {
    const char* wordCharacters;
    const char* pattern;
    bool wordStartsOnly;
  } cases[] = {
      {"abc", R"(\b[a-c]+)", true},
      {"abc", R"(\b[a-d]+)", false},
      {"", R"(\bx)", false},
      {"aceg", R"(\b[ae]\w)", true},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    engine.SetWordCharacters(c.wordCharacters);
    engine.SetExpression(c.pattern);
    EXPECT_EQ(engine.SearchPlan().wordStartsOnly, c.wordStartsOnly)
        << c.pattern << " word chars " << c.wordCharacters;
  }
}

std::string RandomWords(std::mt19937& random, size_t tokens) {
  static const char* const pieces[] = {"int",  "Long",  "short", "_x", "ab", "a",  "b",  "(",
                                       " ",    "  ",    "\n",    "\r", ";",  "9",  "_",  "\xE9",
                                       "int(", "ab ab", "x",     "\t", "A",  "bA", "ss", "0x1F"};
  return RandomPieceSubject(random, pieces, tokens);
}

TEST(RegexWordStartsTest, WordStartsChangeNoMatchNorGroup) {
  const std::vector<std::string> patterns = {
      R"(\b[A-Za-z_]\w*\s*\()",
      R"(\b(int|long|short)\s+\w+)",
      R"(\b(\w+)\s+\1\b)",
      R"(\b\w+)",
      R"(\b(a|b)+\b)",
      R"(\b[a-z]\w*?\()",
      R"(\b0[xX][0-9a-fA-F]+)",
      R"(\b(\w)\1)",
      R"(\b_\w)",
      R"(\b\w{2}\b)",
      R"((?#c)\b(\w+)\(|x)",
      R"(\b[\xE9a]\w*)",
  };
  const std::vector<TCharSettings> settings = {
      {},
      {.caseInsensitive = true},
      {.wordCharacters = "abxs_\xE9"},
      {.wordCharacters = "ntiL", .caseInsensitive = true},
  };
  ExpectPrefiltersKeepTheMatches(
      patterns, settings, 150, 20261226,
      [](std::mt19937& random, int round) { return RandomWords(random, 1 + round % 31); });
}

// The first position of a subject, and of a view that begins after a line break, has no char
// before it for "\b"; a word that goes on past a search's start is no word start there.
TEST(RegexWordStartsTest, WordStartsAtTheEdgesOfTheSubject) {
  const TCharSettings defaults;
  const auto starts = [&](const std::string& pattern, const std::string& subject, int offset) {
    std::vector<int> found;
    for (const TMatchSpans& match : MatchesUnder(pattern, subject, true, defaults, offset))
      found.push_back(match[0].start);
    return found;
  };
  EXPECT_EQ(starts(R"(\b\w+\()", "ab( _c(d(", 1), (std::vector<int>{1, 5, 8}));
  EXPECT_EQ(starts(R"(\b\w+\()", "ab( _c(d(", 2), (std::vector<int>{5, 8}));
  EXPECT_EQ(starts(R"(\b[a-z]\w*\()", "_ab( ab( xab(", 1), (std::vector<int>{6, 10}));
  EXPECT_EQ(starts(R"(\b(int|long)\s+\w+)", "int x;print y;long z", 1), (std::vector<int>{1, 15}));
  EXPECT_EQ(starts(R"(\b(\w+)\s+\1\b)", "the the then then thens", 1), (std::vector<int>{1, 9}));

  const std::string text = "ab(cd(";
  for (const bool prefilters : {true, false}) {
    TRegexEngine engine;
    engine.SetExtraPrefilters(prefilters);
    engine.SetExpression(R"(\b[a-z]\w*\()");
    engine.SetInputView(text.c_str() + 3, 3, TRegexEngine::TViewStart::AfterLineBreak);
    ASSERT_TRUE(engine.Exec()) << prefilters;
    EXPECT_EQ(engine.MatchStart(0), 1) << prefilters;
    EXPECT_EQ(engine.MatchText(0), "cd(") << prefilters;
  }
}

} // namespace
