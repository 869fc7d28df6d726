// The search plan that the engine chooses for a pattern: its start strategy, with the extra
// prefilters on and off, the line literal, the required literals, the leading-run skip, whether
// matches lie within lines and the match-length bound. A prefilter that stops engaging changes a
// row here, which comparisons of results with the prefilters on and off cannot show.
// Covers plugins/RegexEngine/RegexPlan.cpp (and the analyses whose facts it reads) and the
// first-char walk from several starts (RegexFirstChars.cpp).
#include "RegexPlan.h"
#include "RegexEngine.h"
#include "RegexProgram.h"
#include "support/RandomPatterns.h"
#include "support/StartMechanisms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using regex_plan::TStartStrategy;
using enum TStartStrategy;

struct TPlanCase {
  const char* pattern;
  TStartStrategy start;         // with the extra prefilters
  TStartStrategy plainStart;    // without them, case-sensitive
  const char* lineLiterals;     // "a|b": "" when the candidates are not limited to lines with one
  bool pivotRuns;               // the candidates are limited to the runs before a pivot char
  const char* requiredLiterals; // "a|b": "" when none are known
  bool skipsLeadingRun;
  bool withinLines;
  int32_t maxMatchLength;
};

constexpr int32_t kNoBound = -1;

std::string Name(TStartStrategy start) {
  return regex_plan::StartStrategyName(start);
}

bool HasLetter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; });
}

std::string Lowered(std::string text) {
  for (char& ch : text)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// The texts of a set's literals joined by "|", in the set's order; "" for an unknown set.
std::string Texts(const regex_literals::TLiteralSet& set) {
  std::string texts;
  for (const regex_literals::TLiteral& literal : set.literals)
    texts += (texts.empty() ? "" : "|") + literal.text;
  return texts;
}

// The same rows hold in both case modes (a literal then folds case), but for the literals.
const TPlanCase kPlanCases[] = {
    {R"(\Aab)", Anchored, Anchored, "", false, "ab", false, true, 2},
    {R"((?m)^abc)", PrefixLiterals, FirstCharSet, "", false, "abc", false, true, 3},
    {R"((?m)^#define\s+\w+\s*\()", PrefixLiterals, FirstCharSet, "", false, "#define", false, false,
     kNoBound},
    {R"((?m)^a\d)", PrefixLiterals, FirstCharSet, "", false, "a0|a1|a2|a3|a4|a5|a6|a7|a8|a9", false,
     true, 2},
    {R"((?m-s)^.{100,}$)", LineStarts, FirstCharSet, "", false, "", false, true, kNoBound},
    {R"(struct\s+\w+)", PrefixLiterals, FirstCharHint, "", false, "struct", false, false, kNoBound},
    {R"(foo|bar|baz)", PrefixLiterals, FirstCharSet, "", false, "bar|baz|foo", false, true, 3},
    {R"([0-9a-f]{16})", ClassRuns, FirstCharSet, "", false, "", false, true, 16},
    {R"(\w+\s*=\s*\w+)", FilteredStarts, FirstCharSet, "", true, "=", true, false, kNoBound},
    {R"(\w+[ \t]*=[ \t]*\w+)", FilteredStarts, FirstCharSet, "=", false, "=", true, true, kNoBound},
    {R"([xyz]\d)", PrefixLiterals, FirstCharSet, "", false,
     "x0|x1|x2|x3|x4|x5|x6|x7|x8|x9|y0|y1|y2|y3|y4|y5|y6|y7|y8|y9|z0|z1|z2|z3|z4|z5|z6|z7|z8|z9",
     false, true, 2},
    {R"(\d+)", FilteredStarts, FirstCharSet, "", false, "0|1|2|3|4|5|6|7|8|9", true, true,
     kNoBound},
    {R"(.*a)", FirstCharSet, FirstCharSet, "", false, "a", true, false, kNoBound},
    {R"((\w)\1)", FilteredStarts, FirstCharSet, "", false, "", false, true, kNoBound},
    {R"((?m)[ \t]+$)", LineEndRuns, FirstCharSet, "", false, "", false, true, kNoBound},
    {R"((?m)[ \t]{2,}?$)", LineEndRuns, FirstCharSet, "", false, "", false, true, kNoBound},
    {R"((?m)[ \t]{1,3}$)", FilteredStarts, FirstCharSet, "", false, "", false, true, 3},
    {R"((?m)\s+$)", FilteredStarts, FirstCharSet, "", false, "", true, false, kNoBound},
    {R"((?m)[ \t]+$x)", FilteredStarts, FirstCharSet, "\tx| x", false, "\tx| x", true, true,
     kNoBound},
    {R"(\b(int|long|short)\s+\w+)", PrefixLiterals, FirstCharSet, "", false, "int|long|short",
     false, false, kNoBound},
    {R"(a{2,5}b)", PrefixLiterals, FirstCharSet, "aab", false, "aab", false, true, 6},
    {R"((a|b)*c)", FilteredStarts, FirstCharSet, "c", false, "c", false, true, kNoBound},
    {R"(x|)", FirstCharSet, FirstCharSet, "", false, "", false, false, 1},
    {R"(/\*.*?\*/)", PrefixLiterals, FirstCharHint, "", false, "/*", false, false, kNoBound},
    {R"(a\.\(\s)", PrefixLiterals, FirstCharHint, "", false, "a.(", false, false, 4},
    {R"([^;]*;)", FirstCharSet, FirstCharSet, "", true, ";", true, false, kNoBound},
};

TEST(RegexPlanTest, EachPatternGetsItsPlanInBothCaseModes) {
  for (const bool foldCase : {false, true}) {
    for (const TPlanCase& c : kPlanCases) {
      const std::string where = std::string(c.pattern) + (foldCase ? " (i)" : "");
      const regex_plan::TSearchPlan plan = PlanOf(c.pattern, foldCase);
      EXPECT_EQ(Name(plan.start), Name(c.start)) << where;
      EXPECT_EQ(plan.lineLiteralRuns, *c.lineLiterals != '\0') << where;
      EXPECT_EQ(Texts(plan.lineLiterals), c.lineLiterals) << where;
      for (const regex_literals::TLiteral& literal : plan.lineLiterals.literals)
        EXPECT_EQ(literal.folds, foldCase && HasLetter(literal.text)) << where;
      EXPECT_EQ(plan.pivotRuns, c.pivotRuns) << where;
      // A class's char that folds stands as one literal, in the first of its two cases.
      EXPECT_EQ(foldCase ? Lowered(Texts(plan.requiredLiterals)) : Texts(plan.requiredLiterals),
                c.requiredLiterals)
          << where;
      // A literal folds when one of its chars has another case.
      for (const regex_literals::TLiteral& literal : plan.requiredLiterals.literals)
        EXPECT_EQ(literal.folds, foldCase && HasLetter(literal.text)) << where;
      EXPECT_EQ(plan.skipsLeadingRun, c.skipsLeadingRun) << where;
      EXPECT_EQ(plan.matchesWithinLines, c.withinLines) << where;
      EXPECT_EQ(plan.maxMatchLength, c.maxMatchLength) << where;

      const regex_plan::TSearchPlan plain = PlanOf(c.pattern, foldCase, false);
      // Without the prefilters only the first char of a leading literal compared exactly is
      // scanned for: a literal that folds case gives no such hint.
      const TStartStrategy plainStart =
          foldCase && c.plainStart == FirstCharHint ? FirstCharSet : c.plainStart;
      EXPECT_EQ(Name(plain.start), Name(plainStart)) << where;
      EXPECT_FALSE(plain.lineLiteralRuns) << where;
      EXPECT_FALSE(plain.pivotRuns) << where;
      EXPECT_FALSE(plain.skipsLeadingRun) << where;
      EXPECT_EQ(plain.requiredLiterals, plan.requiredLiterals) << where;
    }
  }
}

// The word-shaped patterns of a find-in-files box: the word-start check, the stages of
// the walk back from a pivot and the check of a repeated run, in both case modes.
TEST(RegexPlanTest, WordShapedPatternsGetTheirScansAndChecks) {
  const struct {
    const char* pattern;
    TStartStrategy start;
    bool wordStartsOnly;
    int32_t pivotStages;
    bool repeatedRunCheck;
  } cases[] = {
      {R"(\b[A-Za-z_]\w*\s*\()", FilteredStarts, true, 3, false},
      {R"(\w+\s*=\s*\w+)", FilteredStarts, false, 2, false},
      {R"(\b(int|long|short)\s+\w+)", PrefixLiterals, true, 0, false},
      {R"(\b(\w+)\s+\1\b)", FilteredStarts, true, 0, true},
      {R"(\bstruct\s+\w+\s*\{)", PrefixLiterals, true, 0, false},
      {R"(\b0[xX][0-9a-fA-F]+\b)", PrefixLiterals, true, 0, false},
      {R"((\w)\1)", FilteredStarts, false, 0, false},
  };
  for (const bool foldCase : {false, true}) {
    for (const auto& c : cases) {
      const std::string where = std::string(c.pattern) + (foldCase ? " (i)" : "");
      const regex_plan::TSearchPlan plan = PlanOf(c.pattern, foldCase);
      EXPECT_EQ(Name(plan.start), Name(c.start)) << where;
      EXPECT_EQ(plan.wordStartsOnly, c.wordStartsOnly) << where;
      EXPECT_EQ(plan.pivotStages, c.pivotStages) << where;
      EXPECT_EQ(plan.repeatedRunCheck, c.repeatedRunCheck) << where;
    }
  }
}

// A pattern that begins with a group of fixed width and a reference to it tries only the starts
// whose char stands again that far on.
TEST(RegexPlanTest, AGroupOfFixedWidthAndItsReferenceCheckTheCharThatFar) {
  const struct {
    const char* pattern;
    int32_t distance;
  } cases[] = {
      {R"((\w)\1)", 1},     {R"((\w\w)\1)", 2}, {R"((ab\d)\1x)", 3},
      {R"((?#c)(.)\1)", 1}, {R"((\w+)\1)", 0},  {R"((a|b)\1)", 0},
      {R"((\w)x\1)", 0},    {R"(()\1)", 0},     {R"((a)(b)\1)", 0},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    engine.SetExpression(c.pattern);
    EXPECT_EQ(engine.SearchPlan().backRefDistance, c.distance) << c.pattern;
    engine.SetExtraPrefilters(false);
    EXPECT_EQ(engine.SearchPlan().backRefDistance, 0) << c.pattern;
  }
}

// The strategies come in a fixed order: the first whose facts hold is taken, so a scan that
// finds fewer candidates wins over one that finds more.
TEST(RegexPlanTest, TheFirstStrategyWhoseFactsHoldIsChosen) {
  regex_plan::TStartFacts all;
  all.lineStarts = all.lineEndRuns = all.prefixLiterals = all.classRuns = all.filteredStarts =
      all.firstCharHint = true;
  const TStartStrategy order[] = {PrefixLiterals, LineStarts, LineEndRuns, ClassRuns,
                                  FilteredStarts};
  regex_plan::TStartFacts facts = all;
  for (const TStartStrategy expected : order) {
    EXPECT_EQ(regex_plan::ChooseStart(facts, true), expected);
    EXPECT_EQ(regex_plan::ChooseStart(facts, false), FirstCharHint);
    switch (expected) {
    case LineStarts:
      facts.lineStarts = false;
      break;
    case LineEndRuns:
      facts.lineEndRuns = false;
      break;
    case PrefixLiterals:
      facts.prefixLiterals = false;
      break;
    case ClassRuns:
      facts.classRuns = false;
      break;
    case FilteredStarts:
      facts.filteredStarts = false;
      break;
    default:
      break;
    }
  }
  // The hint's memchr scan is the search's without the extra prefilters; with them, the start
  // filter takes the hint's char, and a set that the filter cannot take is tested char by char.
  EXPECT_EQ(regex_plan::ChooseStart(facts, true), FirstCharSet);
  facts.firstCharHint = false;
  EXPECT_EQ(regex_plan::ChooseStart(facts, false), FirstCharSet);
  all.anchoredAtStart = true;
  EXPECT_EQ(regex_plan::ChooseStart(all, true), Anchored);
  EXPECT_EQ(regex_plan::ChooseStart(all, false), Anchored);
}

// The plan of the program compiled last is read without compiling: empty before the first
// search, then the search's own.
TEST(RegexPlanTest, TheCompiledPlanIsReadWithoutCompiling) {
  TRegexEngine engine;
  engine.SetExpression(R"(\w+=\d)");
  EXPECT_EQ(Texts(engine.CompiledSearchPlan().requiredLiterals), "");
  EXPECT_TRUE(engine.CompiledProgram().empty());
  engine.SetInputString("a=1");
  ASSERT_TRUE(engine.Exec());
  // "=" and a digit are rarer than "=" alone.
  EXPECT_EQ(Texts(engine.CompiledSearchPlan().requiredLiterals), "=0|=1|=2|=3|=4|=5|=6|=7|=8|=9");
  EXPECT_EQ(regex_plan::DescribePlan(engine.CompiledSearchPlan()),
            regex_plan::DescribePlan(engine.SearchPlan()));
  engine.SetExpression("(b");
  EXPECT_EQ(Texts(engine.CompiledSearchPlan().requiredLiterals), "")
      << "a new pattern drops the plan";
}

TEST(RegexPlanTest, APatternThatDoesNotCompileRaisesItsError) {
  TRegexEngine engine;
  engine.SetExpression("(a");
  EXPECT_THROW(engine.SearchPlan(), ERegexEngine);
}

// The walk of the first chars from several start nodes at once, which shares one visited mark
// per node among them, finds what the walks from each start find together: a node that one
// start's walk reached first still adds its chars for the other's.
TEST(RegexPlanTest, TheFirstCharsOfSeveralStartsAreTheUnionOfEach) {
  TRegexCharSet lineBreaks;
  lineBreaks.Add('\r');
  lineBreaks.Add('\n');
  char swapped[256];
  for (int c = 0; c < 256; ++c)
    swapped[c] = TRegexEngine::DefaultSwapCase(nullptr, static_cast<char>(c));
  const TFirstCharSettings settings{lineBreaks, true, '\r', swapped};
  std::mt19937 random(1717);
  TPatternGenerator generator(random);
  int compared = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string pattern = generator.Pattern();
    TRegexEngine engine;
    uint32_t flags = engine.ModifierFlags();
    ASSERT_TRUE(TRegexEngine::ParseModifierLetters(RandomFlags(random), flags));
    engine.SetModifierFlags(flags);
    engine.SetExpression(pattern);
    try {
      engine.SearchPlan();
    } catch (const ERegexEngine&) {
      continue;
    }
    const std::string_view program = engine.CompiledProgram();
    // Every chain of a top-level alternative, and the node after each of its first nodes.
    std::vector<const char*> starts;
    for (const char* a = program.data() + 1; regex_program::IsAlternative(a);
         a = regex_program::NextNodeOf(a)) {
      const char* chain = regex_program::OperandOf(a);
      starts.push_back(chain);
      if (const char* second = regex_program::NextNodeOf(chain))
        starts.push_back(second);
    }
    TRegexCharSet each;
    for (const char* start : starts) {
      const char* const one[] = {start};
      const TRegexCharSet chars = FirstCharsOf(program, one, settings).value();
      for (size_t b = 0; b < sizeof each.bits; ++b)
        each.bits[b] |= chars.bits[b];
    }
    const TRegexCharSet together = FirstCharsOf(program, starts, settings).value();
    for (int c = 0; c < 256; ++c)
      ASSERT_EQ(together.Has(static_cast<unsigned char>(c)),
                each.Has(static_cast<unsigned char>(c)))
          << pattern << " char " << c;
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

} // namespace
