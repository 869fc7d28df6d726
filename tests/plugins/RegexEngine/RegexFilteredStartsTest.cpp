// Filtered starts: the first char of a match (a single one too) and, where the program tells it,
// the second are tested many places at a time, with the reference of a group («(\w)\1») compared
// in the same pass; the candidates skip no match. Covers
// plugins/RegexEngine/RegexFilteredStarts.cpp.
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

namespace {

// The vector pass compares a folded reference by bit 0x20, which only the ASCII case swap allows.
// Windows's default swap (the code page's) also swaps letters above 127, so there a folded
// reference is checked by the attempt instead.
#ifdef _WIN32
constexpr bool kDefaultSwapIsAscii = false;
#else
constexpr bool kDefaultSwapIsAscii = true;
#endif

TEST(RegexFilteredStartsTest, ThePlanTakesItForAFilterOfTheFirstChars) {
  const struct {
    const char* pattern;
    int filterCount;      // the chars tested: 0 when the plan takes another scan
    size_t equalDistance; // the distance of the char compared with the first
  } cases[] = {
      {"x", 1, 0},
      {R"(\$\w+)", 2, 0},
      {R"(\w\d)", 2, 0},
      // A second char of nearly any kind is not worth its test.
      {R"("[^"\r\n]*")", 1, 0},
      {R"(<[^>]*>)", 1, 0},
      {R"(\b\d+\b)", 1, 0},
      {R"((\w)\1)", 1, 1},
      {R"((\w\w)\1)", 1, 2},
      {R"(.*a)", 0, 0},
      {R"(abc)", 0, 0},
  };
  for (const bool foldCase : {false, true})
    for (const auto& c : cases) {
      const regex_plan::TSearchPlan plan = PlanOf(c.pattern, foldCase);
      const std::string where = std::string(c.pattern) + (foldCase ? " (i)" : "");
      EXPECT_EQ(regex_plan::StartStrategyName(plan.start) == std::string("filtered-starts"),
                c.filterCount > 0)
          << where;
      if (c.filterCount > 0) {
        EXPECT_EQ(plan.startFilter.count, c.filterCount) << where;
        EXPECT_EQ(plan.startFilter.equalDistance,
                  foldCase && !kDefaultSwapIsAscii ? 0 : c.equalDistance)
            << where;
      }
    }
}

TEST(RegexFilteredStartsTest, ItsCandidatesSkipNoMatch) {
  ExpectNoMatchSkipped({"x", R"("[^"\r\n]*")", R"(<[^>]*>)", R"(\$\w+)", R"((\w)\1)", R"((\w\w)\1)",
                        R"(\b\d+\b)", R"(\b[a-z]\w*\()", R"(\d+x?)"},
                       {"x", "X", "\"", "<", ">", "$", "a", "aa", "ab", "1", "12", "(", " ", "\n",
                        "\r\n", "_", "xX"},
                       80, 20260105);
}

} // namespace
