// Tests of the backtracking matcher (RegexMatcher.cpp) through the public search operations:
// tables of pattern, subject and every match's group spans, checked against both the engine and
// the reference matcher, plus the settings and limits that need an engine of their own.
#include "RegexEngine.h"
#include "support/MatchTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

void ExpectAll(const std::vector<TMatchCase>& cases) {
  for (const TMatchCase& matchCase : cases)
    ExpectMatchCase(matchCase);
}

// A SwapCase that leaves every char as it is.
char KeepCase(void*, char c) {
  return c;
}

// count capturing groups nested inside one another, each a counted loop: «((a){1,2}){1,2}».
std::string NestedCountedLoops(int count) {
  std::string pattern = "a";
  for (int i = 0; i < count; ++i)
    pattern = "(" + pattern + "){1,2}";
  return pattern;
}

TEST(RegexMatcher, SimpleRepeatsTryCountsInTheirOrder) {
  ExpectAll({
      {"", "a*b", "aaab", {{{1, 4}}}},
      {"", "a*c", "aaab", {}},
      {"", "a*?b", "aaab", {{{1, 4}}}},
      {"", "a*ab", "aaab", {{{1, 4}}}},
      {"", "a+?", "aaa", {{{1, 1}}, {{2, 1}}, {{3, 1}}}},
      {"", "a{2,3}?", "aaaa", {{{1, 2}}, {{3, 2}}}},
      {"", "a{2,3}", "aaaa", {{{1, 3}}}},
      {"", "a{2}", "a", {}},
      {"", "ab?", "ab", {{{1, 2}}}},
      {"", "ab??", "ab", {{{1, 1}}}},
      {"", "[ab]*c", "abac", {{{1, 4}}}},
      // A folding literal after the repeat: the try is at the nearest place of either case,
      // whichever case stands there, also when the other case stands further off.
      {"i", "x.*a", "xaBBAbba", {{{1, 8}}}},
      {"i", "x.*a", "xaBBAbb", {{{1, 5}}}},
      {"i", "x.*a", "xABBabb", {{{1, 5}}}},
      {"i", "x.*?a", "xbbAba", {{{1, 4}}}},
      {"i", "x.*?a", "xbbaBA", {{{1, 4}}}},
      {"i", "x.*?ay", "xbbAbaY", {{{1, 7}}}},
      {"", "\\d+", "a12b3", {{{2, 2}}, {{5, 1}}}},
      {"", "[^a]+", "bbab", {{{1, 2}}, {{4, 1}}}},
      // With g off every quantifier is lazy.
      {"-g", "a+", "aaa", {{{1, 1}}, {{2, 1}}, {{3, 1}}}},
      {"-g", "a{1,3}b", "aab", {{{1, 3}}}},
      // "." with s on takes line breaks; with s off it stops at them, a simple repeat still.
      {"", ".*", "a\r\nb", {{{1, 4}}, {{5, 0}}}},
      {"-s", ".*", "a\r\nb", {{{1, 1}}, {{2, 0}}, {{3, 0}}, {{4, 1}}, {{5, 0}}}},
      {"-s", ".", "\r\n", {}},
      {"-s", ".", "a\rb\n", {{{1, 1}}, {{3, 1}}}},
      {"-s", ".+", "ab\r\ncd", {{{1, 2}}, {{5, 2}}}},
      {"-s", "(.{2,})x", "ax\r\nabcx", {{{5, 4}, {5, 3}}}},
      {"-s", "(.{1,2})(.*)c", "abbc\nc", {{{1, 4}, {1, 2}, {3, 1}}}},
      {"-s", ".*?b", "aab\nb", {{{1, 3}}, {{5, 1}}}},
      {"-s", "(a.{2,3}?)b", "axxxb\naxb", {{{1, 5}, {1, 4}}}},
      {"-s", "x.{0,2}$", "x\r\nxa", {{{4, 2}}}},
      {"m-s", "x.{0,2}$", "x\r\nxa", {{{1, 1}}, {{4, 2}}}},
  });
}

TEST(RegexMatcher, AlternativesAreRetriedInOrder) {
  ExpectAll({
      {"", "(a|ab)c", "abc", {{{1, 3}, {1, 2}}}},
      {"", "a|ab|abc", "abc", {{{1, 1}}}},
      // The empty alternative wins over "b" wherever "a" fails.
      {"", "a||b", "ab", {{{1, 1}}, {{2, 0}}, {{3, 0}}}},
      {"", "(a|ab){1,2}c", "abc", {{{1, 3}, {1, 2}}}},
      {"", "(a|b)*c", "abac", {{{1, 4}, {3, 1}}}},
  });
}

TEST(RegexMatcher, GroupRegistersKeepTheLastValueOfTheSuccessfulPath) {
  ExpectAll({
      {"", "((a)|b)+", "ab", {{{1, 2}, {2, 1}, {1, 1}}}},
      {"", "(a)|b", "b", {{{1, 1}}}},
      {"", "(a)?(b)", "b", {{{1, 1}, {-1, 0}, {1, 1}}}},
      {"", "((((((((((((((a))))))))))))))", "a", {TMatchSpans(15, TSpan{1, 1})}},
  });
}

TEST(RegexMatcher, BackReferences) {
  ExpectAll({
      {"", "(ab)\\1*ab", "ababab", {{{1, 6}, {1, 2}}}},
      {"", "(a)\\1{0}", "aa", {{{1, 1}, {1, 1}}, {{2, 1}, {2, 1}}}},
      {"", "(a)?b\\1", "b", {}},
      {"", "(a*)b\\1", "b", {{{1, 1}, {1, 0}}}},
      {"", "\\1(a)", "aa", {}},
      {"", "(a|b)\\1", "abba", {{{2, 2}, {2, 1}}}},
      {"", "(a*)\\1+?b", "aab", {{{1, 3}, {1, 1}}}},
      {"i", "(a)\\1", "aA", {{{1, 2}, {1, 1}}}},
      {"", "(a)\\1", "aA", {}},
      // A repeat over an empty group text makes one try.
      {"", "(a*)\\1*b", "b", {{{1, 1}, {1, 0}}}},
      {"", "()\\1{3,}x", "x", {{{1, 1}, {1, 0}}}},
  });
}

TEST(RegexMatcher, CaseInsensitiveNodesCompareThroughSwapCase) {
  ExpectAll({
      {"i", "ABC", "abc", {{{1, 3}}}},
      {"i", "[a-c]+", "xAbC", {{{2, 3}}}},
      {"", "(?i)b", "aBb", {{{2, 1}}, {{3, 1}}}},
      {"", "(a(?i)b|c)d", "aBd Cd cD", {{{1, 3}, {1, 2}}, {{5, 2}, {5, 1}}}},
  });
}

TEST(RegexMatcher, SwapCaseThatKeepsCaseMatchesOnlyTheExactCase) {
  TRegexEngine engine;
  engine.SetSwapCase(KeepCase, nullptr);
  engine.SetModifierFlag(1, true);
  engine.SetExpression("ABC");
  engine.SetInputString("abc ABC");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{5, 3}}}));
  engine.SetExpression("(a)\\1");
  engine.SetInputString("aA aa");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{4, 2}, {4, 1}}}));
}

TEST(RegexMatcher, MultiLineAnchors) {
  ExpectAll({
      // Never between the two chars of the pair.
      {"m", "^", "x\r\ny", {{{1, 0}}, {{4, 0}}}},
      {"m", "$", "x\r\ny", {{{2, 0}}, {{5, 0}}}},
      {"m", "^y", "x\r\ny", {{{4, 1}}}},
      {"m", "^", "x\ry\n", {{{1, 0}}, {{3, 0}}, {{5, 0}}}},
      {"m", "$", "x\ry\n", {{{2, 0}}, {{4, 0}}, {{5, 0}}}},
      {"", "^", "x\r\ny", {{{1, 0}}}},
      {"", "$", "x\r\ny", {{{5, 0}}}},
      {"m", "^$", "", {{{1, 0}}}},
  });
}

TEST(RegexMatcher, MultiLineAnchorsWithoutThePairedSeparator) {
  TRegexEngine engine;
  engine.SetLinePairedSeparator("");
  engine.SetModifierFlag(5, true);
  engine.SetInputString("x\r\ny");
  engine.SetExpression("^");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{1, 0}}, {{3, 0}}, {{4, 0}}}));
  engine.SetExpression("$");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{2, 0}}, {{3, 0}}, {{5, 0}}}));
  TReferenceMatcher reference(engine);
  reference.SetInputString("x\r\ny");
  EXPECT_EQ(ReferenceMatches(reference), (std::vector<TMatchSpans>{{{2, 0}}, {{3, 0}}, {{5, 0}}}));
}

// A repeat of "." under (?-s) stops at the first separator, found by a vector scan for the chars
// a separator begins with: a paired separator's first char alone is taken, and so is every char
// when the line breaks are too many for the scan's class. Lines long enough for the vector loop,
// checked against the reference matcher.
TEST(RegexMatcher, RepeatsOfAnyCharButASeparatorStopAtTheFirstSeparator) {
  const struct {
    const char* lineBreaks;
    const char* pairedSeparator;
  } settings[] = {{"\r\n", "\r\n"}, {"\n", "\r\n"}, {"", ";|"}, {"\n", ""}, {"abcdefghij", "xy"}};
  const std::string line(70, '-');
  const std::string subject = line + "\r\n" + line + "\r" + line + "\n\n" + line + ";" + line +
                              ";|" + line + "|" + line + "f" + line + "xy" + line + "x";
  for (const auto& setting : settings) {
    for (const char* pattern : {"(?-s).+", "(?-s).{3,}?-", "(?-s)-.*$", "(?-s)-.{0,80}"}) {
      TRegexEngine engine;
      engine.SetLineBreakChars(setting.lineBreaks);
      engine.SetLinePairedSeparator(setting.pairedSeparator);
      engine.SetModifierFlag(miM, true);
      engine.SetExpression(pattern);
      engine.SetInputString(subject);
      const std::vector<TMatchSpans> found = EngineMatches(engine);
      TReferenceMatcher reference(engine);
      reference.SetInputString(subject);
      EXPECT_EQ(found, ReferenceMatches(reference))
          << pattern << " line breaks " << testing::PrintToString(setting.lineBreaks);
      EXPECT_GT(found.size(), 1u) << pattern;
    }
  }
}

TEST(RegexMatcher, MultiLineAnchorsWithoutAnyLineSeparatorAreSubjectAnchors) {
  TRegexEngine engine;
  engine.SetLinePairedSeparator("");
  engine.SetLineBreakChars("");
  engine.SetModifierFlag(5, true);
  engine.SetInputString("a\nb");
  engine.SetExpression("^");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{1, 0}}}));
  engine.SetExpression("$");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{4, 0}}}));
}

TEST(RegexMatcher, WordBoundaries) {
  ExpectAll({
      {"", "\\b", "", {}},
      {"", "\\B", "", {{{1, 0}}}},
      {"", "\\b", "ab", {{{1, 0}}, {{3, 0}}}},
      {"", "\\B", "ab", {{{2, 0}}}},
      {"", "\\bb", "ab b", {{{4, 1}}}},
      {"", "a\\b", "a ba", {{{1, 1}}, {{4, 1}}}},
  });
}

TEST(RegexMatcher, WordBoundariesFollowWordCharacters) {
  TRegexEngine engine;
  engine.SetExpression("\\b");
  engine.SetInputString("ab");
  engine.SetWordCharacters("b");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{2, 0}}, {{3, 0}}}));
  engine.SetWordCharacters("");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{}));
}

TEST(RegexMatcher, SubjectEndStopsConsumingNodes) {
  ExpectAll({
      {"", "a.", "a", {}},
      {"", "ab", "a", {}},
      {"", "\\x00", "ab", {{{3, 0}}}},
      {"", "\\x00", "", {{{1, 0}}}},
      {"", "a\\x00", "ba", {{{2, 1}}}},
      {"", "a\\x{}|b", "ab", {{{2, 1}}}},
  });
}

TEST(RegexMatcher, CountedLoops) {
  ExpectAll({
      {"", "(ab){2,3}", "abababab", {{{1, 6}, {5, 2}}}},
      {"", "(ab){2,3}?", "abababab", {{{1, 4}, {3, 2}}, {{5, 4}, {7, 2}}}},
      {"", "((ab)*?c){2}", "abcc", {{{1, 4}, {4, 1}, {1, 2}}}},
      {"", "(a|b)*?c", "abc", {{{1, 3}, {2, 1}}}},
      // A later loop at the same level must not leave its count to a retry in an earlier one.
      {"", "^(a|ab){1}(b){2}$", "ababb", {}},
      {"", "^(a|ab){1}(b){2}$", "abbb", {{{1, 4}, {1, 2}, {4, 1}}}},
  });
}

TEST(RegexMatcher, AnIterationThatConsumedNothingEndsTheRepetition) {
  ExpectAll({
      {"", "(a{0,3})*b", "aaaab", {{{1, 5}, {5, 0}}}},
      {"", "(a{0,}){3,}b", "b", {{{1, 1}, {1, 0}}}},
      {"", "(a{0,3}){2}b", "xb", {{{2, 1}, {2, 0}}}},
      {"", "(a{0,3})+b", "ab", {{{1, 2}, {2, 0}}}},
      {"", "(a?)??b", "ab", {{{1, 2}, {1, 1}}}},
      {"", "(a|b{0,1}){2,5}x", "aax", {{{1, 3}, {3, 0}}}},
  });
}

// A back-reference inside its own group, in a later iteration of a loop, finds the group
// reopened: its start lies after the end of the previous iteration, so its text is empty.
TEST(RegexMatcher, RepeatOfABackReferenceIntoItsOwnReopenedGroupStaysInTheSubject) {
  ExpectAll({
      {"", "((a\\2*)a)+", "aaaa", {{{1, 4}, {3, 2}, {3, 1}}}},
      {"i", "((a\\2*)a)+", "aaaa", {{{1, 4}, {3, 2}, {3, 1}}}},
  });
}

TEST(RegexMatcher, BackReferenceIntoItsOwnReopenedGroupHasAnEmptyText) {
  ExpectAll({
      {"",
       "((\\2?"
       "?)a)+",
       "a",
       {{{1, 1}, {1, 1}, {1, 0}}}},
      {"", "(a(\\2{0,}?)*?){2}y", "aaxy", {}},
      {"", "(a(\\2{0,}?)*?){2}y", "aaay", {{{2, 3}, {3, 1}}}},
      {"i-g", "(((\\2)(\\2*?)|)(a)*ab){2,}", "a1caab", {}},
  });
}

TEST(RegexMatcher, TenNestedComplexLoopsMatchAndElevenExceedTheLoopStack) {
  TRegexEngine engine;
  engine.SetInputString("a");
  engine.SetExpression(NestedCountedLoops(10));
  EXPECT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchText(0), "a");
  engine.SetExpression(NestedCountedLoops(11));
  try {
    engine.Exec();
    FAIL() << "eleven nested loops must exceed the loop stack";
  } catch (const ERegexEngine& error) {
    EXPECT_EQ(error.Code, 1014);
    EXPECT_STREQ(error.what(), "TRegexEngine(exec): Loop Stack Exceeded");
  }
  EXPECT_EQ(engine.MatchStart(0), -1);
}

// The progress hook

// Raised by the tests' hooks: no engine error, so that what leaves the search is the hook's own.
struct EHookStop {};

std::string Repeated(char c, int count) {
  return std::string(static_cast<size_t>(count), c);
}

// The calls of the hook during one search: none for a search of few steps, more the longer the
// search runs.
int HookCallsOfOneSearch(const std::string& pattern, const std::string& subject) {
  TRegexEngine engine;
  int calls = 0;
  engine.SetProgressHook([&] { ++calls; });
  engine.SetExpression(pattern);
  engine.SetInputString(subject);
  engine.Exec();
  return calls;
}

// After a failed start of a leading repeat the search skips the rest of its run, read off the run
// counted last: a new subject (of the same length, so possibly in the same place) has runs of
// its own. The first subject's run of "x" reaches past the second's match.
TEST(RegexMatcher, ANewSubjectForgetsTheRunCountedLast) {
  TRegexEngine engine;
  engine.SetExpression("(x+x+)+y");
  engine.SetInputString("xxxxxx-y");
  EXPECT_FALSE(engine.Exec());
  engine.SetInputString("xx-xxy-y");
  ASSERT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchStart(0), 4);
  EXPECT_EQ(engine.MatchLen(0), 3);
}

TEST(RegexMatcher, ProgressHookIsCalledEveryFewThousandStepsOfALongSearch) {
  // A back-reference keeps the plain backtracker: its steps grow exponentially with the a's.
  const std::string pattern = "(a|aa)*\\1c";
  EXPECT_EQ(HookCallsOfOneSearch(pattern, "aaabc"), 0);
  const int shorter = HookCallsOfOneSearch(pattern, Repeated('a', 14) + "bc");
  const int longer = HookCallsOfOneSearch(pattern, Repeated('a', 18) + "bc");
  EXPECT_GT(shorter, 0);
  EXPECT_GT(longer, 4 * shorter);
  // Also once the failure memo has taken over.
  EXPECT_GT(HookCallsOfOneSearch("(a|aa)*c", Repeated('a', 20000) + "bc"), 0);
}

struct THookStopCase {
  const char* name;
  std::string pattern;
  std::string subject;
  // Whether the hook raises only once the failure memo is in use.
  bool onceMemoActive;
  // The matches found before it raises.
  size_t matchesBefore;
};

void PrintTo(const THookStopCase& c, std::ostream* out) {
  *out << c.name;
}

class ProgressHookStopTest : public ::testing::TestWithParam<THookStopCase> {};

// A hook that raises ends the search at once, from Exec or ExecNext, with no registers set; the
// next searches on the same engine find what a fresh engine finds.
TEST_P(ProgressHookStopTest, RaisingEndsTheSearchAndLeavesTheEngineReady) {
  const THookStopCase& c = GetParam();
  TRegexEngine fresh;
  fresh.SetExpression(c.pattern);
  fresh.SetInputString(c.subject);
  const std::vector<TMatchSpans> expected = EngineMatches(fresh);

  TRegexEngine engine;
  // The backtracker's steps call the hook here; the automaton's scan: RegexAutomatonSearchTest.
  engine.SetAutomaton(TRegexEngine::TAutomatonUse::Never);
  engine.SetExpression(c.pattern);
  engine.SetInputString(c.subject);
  bool raise = true;
  engine.SetProgressHook([&] {
    if (raise && (!c.onceMemoActive || engine.FailureMemoActive()))
      throw EHookStop{};
  });
  std::vector<TMatchSpans> before;
  try {
    for (bool found = engine.Exec(); found; found = engine.ExecNext())
      before.push_back({{engine.MatchStart(0), static_cast<int>(engine.MatchText(0).size())}});
    FAIL() << "the hook never raised";
  } catch (const EHookStop&) {
  }
  EXPECT_EQ(engine.MatchStart(0), -1);
  EXPECT_EQ(engine.MatchText(0), "");
  ASSERT_EQ(before.size(), c.matchesBefore);
  ASSERT_LT(before.size(), expected.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(before[i][0], expected[i][0]) << "match " << i;

  raise = false;
  EXPECT_EQ(EngineMatches(engine), expected);
  // Again after a raise on a subject of its own.
  raise = true;
  engine.SetInputString(c.subject);
  EXPECT_THROW(EngineMatches(engine), EHookStop);
  raise = false;
  engine.SetInputString(c.subject);
  EXPECT_EQ(EngineMatches(engine), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Searches, ProgressHookStopTest,
    ::testing::Values(
        THookStopCase{"InTheFirstExec", "(a|aa)*\\1c", Repeated('a', 18) + "bc aac", false, 0},
        // The first match is found at once; ExecNext then runs long.
        THookStopCase{"InExecNext", "(a|aa)*\\1c", "aac " + Repeated('a', 18) + "bc aac", false, 1},
        // Groups and loops in use when it raises.
        THookStopCase{"InsideCountedLoops", "((a|b){1,3}(c|a)){2,}x",
                      "x" + Repeated('a', 300) + "y aaaax", false, 0},
        THookStopCase{"WithTheFailureMemo", "(a|aa)*c",
                      Repeated('a', 20000) + "b" + Repeated('a', 5) + "c", true, 0}),
    [](const ::testing::TestParamInfo<THookStopCase>& info) { return info.param.name; });

} // namespace
