// Long subjects and long patterns: the matcher keeps its backtracking on the heap, so matches that
// span 16 MB and patterns of 200,000 pieces run on the default thread stack.
// Covers plugins/RegexEngine/RegexMatcher.cpp and RegexFirstChars.cpp.
#include "RegexEngine.h"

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

} // namespace
