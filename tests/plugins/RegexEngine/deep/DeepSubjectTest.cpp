// Long subjects and long patterns: the matcher keeps its backtracking on the heap, so matches that
// span 16 MB and patterns of 200,000 pieces run on the default thread stack; the shapes that make
// a backtracker explode finish on 1 MB subjects; a subject too long for positions is refused.
// Covers plugins/RegexEngine/RegexMatcher.cpp, RegexMemo.cpp, RegexSearch.cpp, RegexFirstChars.cpp.
#include "RegexEngine.h"
#include "support/ExplosiveShapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const std::string& unit, size_t times) {
  std::string text;
  text.reserve(unit.size() * times);
  for (size_t i = 0; i < times; ++i)
    text += unit;
  return text;
}

struct TDeepCase {
  const char* pattern;
  const char* unit;
  size_t times;
  const char* last;
};

class DeepSubjectTest : public testing::TestWithParam<TDeepCase> {};

TEST_P(DeepSubjectTest, MatchSpansTheWholeSubject) {
  const TDeepCase& c = GetParam();
  const std::string subject = Repeat(c.unit, c.times) + c.last;
  TRegexEngine engine;
  engine.SetExpression(c.pattern);
  engine.SetInputString(subject);
  ASSERT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchStart(0), 1);
  EXPECT_EQ(engine.MatchText(0).size(), subject.size());
}

constexpr size_t k8M = 8u * 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(Sixteen, DeepSubjectTest,
                         testing::Values(TDeepCase{"(a|b)*c", "ab", k8M, "c"},
                                         TDeepCase{"(ab)*c", "ab", k8M, "c"},
                                         TDeepCase{"(a|b)+c", "ab", k8M, "c"},
                                         TDeepCase{"((ab)|c)*d", "ab", k8M, "d"},
                                         TDeepCase{"(a{0,3})*b", "aa", k8M, "b"},
                                         TDeepCase{"(a|b){1,}c", "ab", k8M, "c"}));

TEST(DeepPatternTest, TwoHundredThousandOptionalPiecesCompileAndMatch) {
  const std::string pattern = Repeat("a?", 200000);
  TRegexEngine engine;
  engine.SetExpression(pattern);
  engine.SetInputString(Repeat("a", 100000) + "b");
  ASSERT_TRUE(engine.Exec());
  // Every piece may match empty, so a match can begin anywhere.
  EXPECT_TRUE(engine.FirstCharSetHas('b'));
  EXPECT_TRUE(engine.FirstCharSetHas(0));
  EXPECT_EQ(engine.MatchStart(0), 1);
  EXPECT_EQ(engine.MatchText(0).size(), 100000u);
}

// The sanitizer build (unoptimised) takes minutes per megabyte shape; it runs the same code on
// the 100,000-char cases of RegexMemoTest instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif

class ExplosiveShapeOnAMegabyte : public testing::TestWithParam<TShapeCase> {};

TEST_P(ExplosiveShapeOnAMegabyte, Finishes) {
  if (kSanitizedBuild)
    GTEST_SKIP() << "the plain build runs the megabyte shapes";
  const TShapeCase& c = GetParam();
  constexpr int kMegabyte = 1 << 20;
  TRegexEngine engine;
  ApplyFlags(engine, c.flags);
  engine.SetExpression(c.pattern);
  engine.SetInputString(SubjectOf(c, kMegabyte));
  EXPECT_EQ(EngineMatches(engine), ExpectedFor(c, kMegabyte));
  // The automaton finds every start where its plan takes it; with it on for every program it
  // represents, the same.
  engine.SetAutomaton(TRegexEngine::TAutomatonUse::Always);
  EXPECT_EQ(EngineMatches(engine), ExpectedFor(c, kMegabyte)) << "automaton";
  // A literal scan may pass over every place where the shape would explode; without the scans
  // and the automaton each of those places is tried, and the memo is what ends the search.
  engine.SetAutomaton(TRegexEngine::TAutomatonUse::Never);
  engine.SetExtraPrefilters(false);
  EXPECT_EQ(EngineMatches(engine), ExpectedFor(c, kMegabyte));
  EXPECT_TRUE(engine.FailureMemoActive());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExplosiveShapeOnAMegabyte, testing::ValuesIn(ShapeCases()));

// Positions are ints, and the end position is the length plus one: a longer subject is refused
// whole, never cut short.
TEST(DeepSubjectLength, ASubjectLongerThanPositionsHoldRaises1017) {
  TRegexEngine engine;
  engine.SetExpression("b");
  engine.SetInputString("ab");
  std::string subject(static_cast<size_t>(TRegexEngine::kMaxInputLength) + 1, 'a');
  subject.back() = 'b';
  try {
    engine.SetInputString(subject);
    FAIL() << "expected error 1017";
  } catch (const ERegexEngine& error) {
    EXPECT_EQ(error.Code, 1017);
    EXPECT_STREQ(error.what(), "TRegexEngine(exec): Input String Too Long");
  }
  subject.clear();
  subject.shrink_to_fit();
  EXPECT_EQ(engine.InputString(), "");
  try {
    engine.Exec();
    FAIL() << "expected error 1005: the refused subject left none";
  } catch (const ERegexEngine& error) {
    EXPECT_EQ(error.Code, 1005);
  }
}

} // namespace
