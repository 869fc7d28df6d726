// Tests of the backtracking matcher (RegexMatcher.cpp) through the public search operations:
// tables of pattern, subject and every match's group spans, checked against both the engine and
// the reference matcher, plus the settings and limits that need an engine of their own.
#include "RegexEngine.h"
#include "support/MatchTable.h"

#include <gtest/gtest.h>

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

} // namespace
