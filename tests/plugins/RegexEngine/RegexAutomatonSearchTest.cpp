// The lazy DFA changes no result: every pattern finds the same matches, with the same groups,
// with the automaton on and off, over random patterns and subjects with every kind of line
// break, both case modes and changed char settings; a tiny cache and a thrashing one give the
// same results too. Covers plugins/RegexEngine/RegexAutomatonSearch.cpp and, through it,
// RegexLazyDfa.cpp and RegexDfaNfa.cpp.
#include "RegexEngine.h"
#include "support/CaseSwaps.h"
#include "support/ExplosiveShapes.h"
#include "support/MatchTable.h"
#include "support/RandomPatterns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using TUse = TRegexEngine::TAutomatonUse;

// The settings a search runs under, beyond the pattern's own modifiers.
struct TSettings {
  std::string wordChars = TRegexEngine().WordCharacters();
  std::string spaceChars = TRegexEngine().SpaceCharacters();
  std::string lineBreaks = TRegexEngine().LineBreakChars();
  std::string pairedSeparator = TRegexEngine().LinePairedSeparator();
  TSwapCaseFunc swapCase = nullptr;
};

// A case swap that maps NUL and a letter into others (SwapToNextLetter: one that is not its own
// inverse).
char SwapNulIntoA(void*, char c) {
  if (c == '\0')
    return 'a';
  if (c == 'b')
    return '\n';
  return TRegexEngine::DefaultSwapCase(nullptr, c);
}

const std::vector<TSettings>& SettingsVariants() {
  static const std::vector<TSettings> variants = {
      {},
      {"abc", " \r", "\n", ""},
      {"a1", "b", "\r", "\r\n"},
      {"A", "\t\n", " \r\n", "\n\r"},
      {TRegexEngine().WordCharacters(), " ", "\r\n", "", &SwapToNextLetter},
      {"bc", "a ", "\n\r", "\r\n", &SwapNulIntoA},
  };
  return variants;
}

void Configure(TRegexEngine& engine, const TSettings& settings, TUse use,
               const regex_dfa::TDfaLimits& limits) {
  engine.SetWordCharacters(settings.wordChars);
  engine.SetSpaceCharacters(settings.spaceChars);
  engine.SetLineBreakChars(settings.lineBreaks);
  engine.SetLinePairedSeparator(settings.pairedSeparator);
  engine.SetSwapCase(settings.swapCase, nullptr);
  engine.SetAutomaton(use);
  engine.SetAutomatonLimits(limits);
}

struct TOutcome {
  std::vector<TMatchSpans> matches;
  int error = 0; // the code of an error that the search raised
  bool operator==(const TOutcome&) const = default;
};

void PrintTo(const TOutcome& outcome, std::ostream* os) {
  *os << testing::PrintToString(outcome.matches) << " error " << outcome.error;
}

// Every match from `offset` on, or the error raised.
TOutcome Outcome(const std::string& flags, const std::string& pattern, const std::string& subject,
                 const TSettings& settings, TUse use, int offset = 1,
                 const regex_dfa::TDfaLimits& limits = {}, bool viewAfterBreak = false,
                 int64_t* faults = nullptr, uint64_t* states = nullptr) {
  TRegexEngine engine;
  ApplyFlags(engine, flags);
  Configure(engine, settings, use, limits);
  TOutcome outcome;
  try {
    engine.SetExpression(pattern);
    if (viewAfterBreak)
      engine.SetInputView(subject.c_str(), subject.size(),
                          TRegexEngine::TViewStart::AfterLineBreak);
    else
      engine.SetInputString(subject);
    outcome.matches = EngineMatchesFrom(engine, offset);
  } catch (const ERegexEngine& error) {
    outcome.error = error.Code;
  }
  if (faults != nullptr)
    *faults = engine.AutomatonFaults();
  if (states != nullptr)
    *states = engine.AutomatonStats().statesMade;
  return outcome;
}

std::string Describe(const std::string& flags, const std::string& pattern,
                     const std::string& subject, int offset) {
  return "flags \"" + flags + "\" pattern " + testing::PrintToString(pattern) + " subject " +
         ShowText(subject) + " offset " + std::to_string(offset);
}

// The searches that ran the automaton, of those compared.
int automatonRuns = 0;

// The same outcome with the automaton used for every program it represents as without it, and no
// match that the backtracker missed.
void ExpectSameWithAutomaton(const std::string& flags, const std::string& pattern,
                             const std::string& subject, const TSettings& settings, int offset,
                             bool viewAfterBreak = false) {
  int64_t faults = 0;
  uint64_t states = 0;
  const TOutcome with = Outcome(flags, pattern, subject, settings, TUse::Always, offset, {},
                                viewAfterBreak, &faults, &states);
  automatonRuns += states > 0 ? 1 : 0;
  const TOutcome without =
      Outcome(flags, pattern, subject, settings, TUse::Never, offset, {}, viewAfterBreak);
  ASSERT_EQ(with, without) << Describe(flags, pattern, subject, offset);
  ASSERT_EQ(faults, 0) << Describe(flags, pattern, subject, offset);
}

TEST(RegexAutomatonSearchTest, RandomPatternsFindTheSameMatchesWithAndWithoutIt) {
  std::mt19937 random(20270103);
  TPatternGenerator generator(random);
  automatonRuns = 0;
  const int rounds = 600;
  for (int round = 0; round < rounds; ++round) {
    const std::string pattern = generator.Pattern();
    const std::string flags = RandomFlags(random);
    const TSettings& settings = SettingsVariants()[random() % SettingsVariants().size()];
    for (int k = 0; k < 3; ++k) {
      const std::string subject = RandomPatternSubject(random, 24);
      const int offset = 1 + static_cast<int>(random() % (subject.size() + 1));
      ASSERT_NO_FATAL_FAILURE(ExpectSameWithAutomaton(flags, pattern, subject, settings, 1));
      ASSERT_NO_FATAL_FAILURE(ExpectSameWithAutomaton(flags, pattern, subject, settings, offset));
      ASSERT_NO_FATAL_FAILURE(
          ExpectSameWithAutomaton(flags, pattern, subject, settings, 1, /*viewAfterBreak=*/true));
    }
  }
  // Most random patterns have no back-reference, and most settings are represented: a change
  // that kept the automaton from running would leave this comparison empty.
  EXPECT_GT(automatonRuns, rounds * 9 / 2 / 2);
}

// Shapes that the random patterns reach seldom: every assertion next to every kind of break,
// counted nests, lazy loops, empty iterations, the NUL escape, and "\n" as CR LF.
TEST(RegexAutomatonSearchTest, ChosenShapesFindTheSameMatchesWithAndWithoutIt) {
  const std::vector<std::string> patterns = {"abcd|c",
                                             "(?m)\\s+$",
                                             "\\w+\\s*\\(\\s*\\w+",
                                             "\"[^\"]*\"",
                                             "\\[\\s*\\d+\\s*\\]",
                                             "(?m)^\\w*$",
                                             "(?m)$\\s*^",
                                             "\\b\\w+\\b",
                                             "\\B.\\B",
                                             "\\Aa|b\\z|c\\Z",
                                             "a\\x00|\\x00",
                                             "(?i)a\\x00",
                                             "(a*)*b",
                                             "(a*)+?c",
                                             "(a|b){2,4}?c",
                                             "((a|b){1,3}){1,3}c",
                                             "(?-s)a.*b",
                                             "(?s)a.*?b",
                                             "\\n|\\r",
                                             "a\\nb",
                                             "(?m)^$",
                                             "(?m)a$|^b",
                                             "(?i)AB|ba",
                                             "(|a)+b",
                                             "(a?){3}a{3}",
                                             "x*",
                                             "(?m)^",
                                             "$",
                                             "[^\\n]+",
                                             "(?-s).+",
                                             "(ab|a)(bc|c)?",
                                             "(?m)(^a|b$)+"};
  const char* const pieces[] = {"a", "b", "c",  "ab", "\r", "\n", "\r\n", " ",
                                "1", "A", "\"", "[",  "]",  "(",  "x"};
  std::mt19937 random(20270104);
  for (int round = 0; round < 60; ++round) {
    const std::string subject = RandomPieceSubject(random, pieces, 1 + round % 20);
    const std::string flags = round % 3 == 0 ? "i" : (round % 3 == 1 ? "m" : "");
    for (const TSettings& settings : SettingsVariants())
      for (const std::string& pattern : patterns)
        ASSERT_NO_FATAL_FAILURE(ExpectSameWithAutomaton(flags, pattern, subject, settings, 1));
  }
}

// The earliest end is not that of the leftmost start: "c" ends first in "abcd", but "abcd"
// starts first; the forward scan waits for the earlier start to decide.
TEST(RegexAutomatonSearchTest, TheLeftmostStartWinsOverTheEarliestEnd) {
  const TOutcome outcome = Outcome("", "abcd|c", "xabcd", {}, TUse::Always);
  EXPECT_EQ(outcome.matches, (std::vector<TMatchSpans>{{{2, 4}}}));
  const TOutcome later = Outcome("", "abce|c", "xabcd", {}, TUse::Always);
  EXPECT_EQ(later.matches, (std::vector<TMatchSpans>{{{4, 1}}}));
  const TOutcome groups = Outcome("", "(a|ab)(c|bcd)(d*)", "abcd", {}, TUse::Always);
  EXPECT_EQ(groups.matches, (std::vector<TMatchSpans>{{{1, 4}, {1, 1}, {2, 3}, {5, 0}}}));
}

// A cache that holds a few states is cleared often; the thrash rule then hands the search to the
// backtracker. Neither changes a match.
TEST(RegexAutomatonSearchTest, ATinyCacheAndAThrashingOneChangeNoResult) {
  const std::vector<std::string> patterns = {"(a|b)*c(a|b){3}", "\\w+\\s*\\(\\s*\\w+",
                                             "((a|b){1,4}){1,3}c", "(?m)\\s+$", "[ab]*a[ab]{4}$"};
  const char* const pieces[] = {"a", "b", "c", "(", " ", "\n", "\r\n", "ab"};
  std::mt19937 random(20270105);
  for (int round = 0; round < 40; ++round) {
    const std::string subject = RandomPieceSubject(random, pieces, 50 + round * 5);
    for (const std::string& pattern : patterns) {
      const TOutcome reference = Outcome("", pattern, subject, {}, TUse::Never);
      // Room for a few states only, never thrashing: cleared and going on.
      const TOutcome cleared = Outcome("", pattern, subject, {}, TUse::Always, 1, {2000, 0});
      // Thrashing at once: the backtracker takes over.
      const TOutcome thrashing =
          Outcome("", pattern, subject, {}, TUse::Always, 1, {2000, 1000000});
      ASSERT_EQ(cleared, reference) << Describe("", pattern, subject, 1);
      ASSERT_EQ(thrashing, reference) << Describe("", pattern, subject, 1);
    }
  }
}

TEST(RegexAutomatonSearchTest, ATinyCacheIsClearedAndTheScanGoesOn) {
  TRegexEngine engine;
  engine.SetAutomaton(TUse::Always);
  engine.SetAutomatonLimits({2000, 0});
  // The states remember which of the last 7 chars were an "a": up to 128 of them.
  engine.SetExpression("(a|b)*a(a|b){6}c");
  std::mt19937 random(20270107);
  std::string subject;
  for (int i = 0; i < 2000; ++i)
    subject += random() % 2 == 0 ? "a" : "b";
  subject += "abbbbbbc";
  engine.SetInputString(subject);
  ASSERT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchStart(0), 1);
  EXPECT_EQ(engine.MatchLen(0), 2008);
  EXPECT_GT(engine.AutomatonStats().clears, 0u);
}

// The hook is called during a long scan before the backtracker runs: a raise from it ends the
// search with no match registers set.
TEST(RegexAutomatonSearchTest, ALongScanCallsTheProgressHook) {
  TRegexEngine engine;
  engine.SetAutomaton(TUse::Always);
  engine.SetExpression("(a|b)*c");
  engine.SetInputString(std::string(3 << 20, 'a') + "dc");
  int calls = 0;
  engine.SetProgressHook([&] {
    if (++calls == 2)
      throw std::runtime_error("stop");
  });
  EXPECT_THROW(engine.Exec(), std::runtime_error);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(engine.MatchStart(0), -1);
}

// The shapes on which a backtracker's time explodes give their matches with the automaton
// finding each start, on a short run and a long one.
TEST(RegexAutomatonSearchTest, ExplosiveShapesFindTheirMatches) {
  for (const TShapeCase& c : ShapeCases()) {
    for (const int n : {30, 20000}) {
      TRegexEngine engine;
      engine.SetAutomaton(TUse::Always);
      ApplyFlags(engine, c.flags);
      engine.SetExpression(c.pattern);
      engine.SetInputString(SubjectOf(c, n));
      EXPECT_EQ(EngineMatches(engine), ExpectedFor(c, n)) << c.pattern << " n " << n;
      EXPECT_EQ(engine.AutomatonFaults(), 0) << c.pattern << " n " << n;
    }
  }
}

// The plan names the automaton, or why a program has none: it is used for counted loops inside one
// another, and for starts more common than line breaks, not limited by a literal or pivot scan, in
// a pattern that can cross lines; not where a scan finds few candidates or matches stay in a line.
TEST(RegexAutomatonSearchTest, ThePlanSaysWhenTheAutomatonIsUsed) {
  const struct {
    const char* pattern;
    const char* line;
  } cases[] = {
      {"(((a|b){1,9}){1,9}){1,9}c", "automaton: yes"},
      {"((a|aa){1,30}){1,30}c", "automaton: yes"},
      {"(?m)\\s+$", "automaton: yes"},
      {"\\s+\\w", "automaton: yes"},
      {"\\s+x", "automaton: no"},
      {"\\w+\\s*\\(\\s*\\w+", "automaton: no"},
      {"\"[^\"]*\"", "automaton: no"},
      {"(?m)^\\s*#", "automaton: no"},
      {"\\w+x", "automaton: no"},
      {"(a|b){1,9}c", "automaton: no"},
      {"(a)\\1", "automaton: no (it has a back-reference)"},
      {"\\Aabc", "automaton: no"},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    engine.SetExpression(c.pattern);
    const std::string plan = regex_plan::DescribePlan(engine.SearchPlan());
    EXPECT_NE(plan.find(std::string(c.line) + "\n"), std::string::npos) << c.pattern << "\n"
                                                                        << plan;
  }
  TRegexEngine paired;
  paired.SetLineBreakChars("\n");
  paired.SetExpression("(?m)a$");
  EXPECT_NE(regex_plan::DescribePlan(paired.SearchPlan())
                .find("automaton: no (the paired separator is not two distinct line-break chars)"),
            std::string::npos);
}

} // namespace
