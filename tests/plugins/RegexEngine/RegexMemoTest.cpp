// Tests of the failure memo (RegexMemo.cpp) and the stack's limits (BacktrackStack.h): the shapes
// that make a plain backtracker explode finish with the results of the reference matcher, on
// short subjects (where the reference can finish too), on 30 chars and on 100,000 chars; the
// memoised matcher agrees with the plain one; error 1016 comes with a small injected cap.
#include "RegexMemo.h"
#include "RegexEngine.h"
#include "support/ExplosiveShapes.h"
#include "support/MatchTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TMatches SearchShape(const TShapeCase& c, int n, int64_t threshold, bool* memoUsed = nullptr,
                     bool prefilters = true) {
  TRegexEngine engine;
  engine.SetExtraPrefilters(prefilters);
  // The backtracker meets the shape: the automaton would find the matches without it.
  engine.SetAutomaton(TRegexEngine::TAutomatonUse::Never);
  ApplyFlags(engine, c.flags);
  if (threshold >= 0)
    engine.SetFailureMemoThreshold(threshold);
  engine.SetExpression(c.pattern);
  engine.SetInputString(SubjectOf(c, n));
  TMatches matches = EngineMatches(engine);
  if (memoUsed != nullptr)
    *memoUsed = engine.FailureMemoActive();
  return matches;
}

class ExplosiveShapeTest : public testing::TestWithParam<TShapeCase> {};

TEST_P(ExplosiveShapeTest, ShortSubjectsMatchLikeTheReferenceWithAndWithoutTheMemo) {
  const TShapeCase& c = GetParam();
  for (const int n : {1, 4, 9, 12}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    const TMatches expected = ExpectedFor(c, n);
    EXPECT_EQ(SearchShape(c, n, INT64_MAX), expected) << "plain";
    EXPECT_EQ(SearchShape(c, n, 0), expected) << "memo from the first failure";
    EXPECT_EQ(SearchShape(c, n, -1), expected) << "default";
    TRegexEngine engine;
    ApplyFlags(engine, c.flags);
    engine.SetExpression(c.pattern);
    engine.SetInputString("");
    engine.Exec();
    TReferenceMatcher reference(engine);
    reference.SetInputString(SubjectOf(c, n));
    EXPECT_EQ(ReferenceMatches(reference), expected) << "reference";
  }
}

TEST_P(ExplosiveShapeTest, ThirtyAndAHundredThousandCharsFinishWithTheMemo) {
  const TShapeCase& c = GetParam();
  for (const int n : {30, 100000}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    bool memoUsed = false;
    EXPECT_EQ(SearchShape(c, n, -1, &memoUsed), ExpectedFor(c, n));
    if (n == 100000) {
      // The prefilters may skip every start of a shape; without them the matcher meets it.
      EXPECT_EQ(SearchShape(c, n, -1, &memoUsed, false), ExpectedFor(c, n)) << "no prefilters";
      EXPECT_TRUE(memoUsed) << "the search should have been costly enough for the table";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExplosiveShapeTest, testing::ValuesIn(ShapeCases()));

TEST(RegexMemo, CompilerRefusesTheEmptyStar) {
  TRegexEngine engine;
  engine.SetExpression("(a*)*b");
  engine.SetInputString("aab");
  try {
    engine.Exec();
    FAIL() << "expected error 106";
  } catch (const ERegexEngine& error) {
    EXPECT_EQ(error.Code, 106);
  }
}

// Counted loops in one another whose bounds the run can reach: on about a hundred chars their
// counts give 10^8 keys per node, more than a table holds, and the search still ends, with the
// matches of the program as it is.
TEST(RegexMemo, NestedBoundedLoopsEndWithoutAKeyPerCount) {
  std::string pairs;
  for (int i = 0; i < 50; ++i)
    pairs += "ab";
  struct TCase {
    std::string subject;
    int start; // -1: no match
    size_t length;
  };
  const TCase cases[] = {
      {pairs + "xc", -1, 0},
      {pairs + "c", 1, 101},
      {"x" + pairs + "C", 2, 101}, // with the i modifier only
  };
  for (const std::string flags : {"", "i"}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE("flags \"" + flags + "\" subject " + c.subject);
      TRegexEngine engine;
      ApplyFlags(engine, flags);
      engine.SetExpression("((((a|b){1,99}){1,99}){1,99}){1,99}c");
      engine.SetInputString(c.subject);
      const bool folds = flags == "i" || c.subject.back() != 'C';
      const int start = folds ? c.start : -1;
      EXPECT_EQ(engine.Exec(), start > 0);
      EXPECT_EQ(engine.MatchStart(0), start);
      if (start > 0) {
        EXPECT_EQ(engine.MatchText(0).size(), c.length);
      }
    }
  }
}

// Nests of counted loops that match far from the start: the loops without their bounds match from
// every start, so each unbounded run matches, and one that meets a state from which an earlier
// run matched stops there. The leftmost match takes the most chars the nest can, in its greedy
// order; the starts before it fail on the bounds.
TEST(RegexMemo, NestedBoundedLoopsMatchingFarFromTheStart) {
  struct TCase {
    std::string pattern;
    int n; // the subject is "a" x n then "c"
    TMatchSpans spans;
  };
  const TCase cases[] = {
      {"(((a|b){1,9}){1,9}){1,9}c", 1000, {{272, 730}, {920, 81}, {992, 9}, {1000, 1}}},
      {"((a|aa){1,30}){1,30}c", 2000, {{201, 1801}, {1941, 60}, {1999, 2}}},
  };
  for (const TCase& c : cases) {
    for (const bool prefilters : {true, false}) {
      SCOPED_TRACE(c.pattern + (prefilters ? "" : ", no prefilters"));
      TRegexEngine engine;
      engine.SetExtraPrefilters(prefilters);
      engine.SetAutomaton(TRegexEngine::TAutomatonUse::Never);
      engine.SetExpression(c.pattern);
      engine.SetInputString(std::string(static_cast<size_t>(c.n), 'a') + "c");
      EXPECT_EQ(EngineMatches(engine), TMatches{c.spans});
      EXPECT_TRUE(engine.FailureMemoActive());
    }
  }
}

// Dropping the upper bounds may need a deeper stack than the search itself: where the cap stops
// that run, it is given up, and the search ends as it would without it, with no error 1016.
TEST(RegexMemo, AnUnboundedRunPastTheStackCapIsGivenUp) {
  TRegexEngine engine;
  engine.SetFailureMemoThreshold(0);
  engine.SetBacktrackStackCap(size_t{3} << 20);
  engine.SetExpression("(a|aa){0,200}c");
  engine.SetInputString(std::string(30000, 'a') + "bc");
  EXPECT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchStart(0), 30002);
  EXPECT_EQ(engine.MatchText(0), "c");
}

// An ordinary search never pays for the table.
TEST(RegexMemo, OrdinarySearchesMakeNoTable) {
  TRegexEngine engine;
  engine.SetExpression("\\w+@\\w+\\.com");
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += "mail bob@example.com or alice@example.org, see you\r\n";
  engine.SetInputString(text);
  EXPECT_EQ(EngineMatches(engine, 100000).size(), 2000u);
  EXPECT_FALSE(engine.FailureMemoActive());
}

// Back-references read group registers that paths meeting at a node do not share: such programs
// keep the plain matcher.
TEST(RegexMemo, BackReferenceProgramsKeepThePlainMatcher) {
  TRegexEngine engine;
  engine.SetFailureMemoThreshold(0);
  engine.SetExpression("(a|aa)*\\1c");
  engine.SetInputString(std::string(14, 'a') + "-c");
  EXPECT_FALSE(engine.Exec());
  EXPECT_FALSE(engine.FailureMemoActive());
}

// The table holds for one subject and program: a new subject or pattern starts without it, and
// the recorded failures never leak into the next subject's results.
TEST(RegexMemo, TableLastsForOneSubjectAndProgram) {
  TRegexEngine engine;
  engine.SetExpression("(a|aa)*c");
  engine.SetInputString(std::string(40, 'a') + "-c");
  EXPECT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchStart(0), 42);
  EXPECT_TRUE(engine.FailureMemoActive());
  engine.SetInputString(std::string(40, 'a') + "c-");
  EXPECT_FALSE(engine.FailureMemoActive());
  EXPECT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchStart(0), 1);
  EXPECT_EQ(engine.MatchText(0).size(), 41u);
  // A table made by one search serves the ExecNext after it on the same subject.
  const std::string twice = std::string(20, 'a') + "-c " + std::string(20, 'a') + "-c";
  const TMatches expected{{{22, 1}}, {{45, 1}}};
  engine.SetInputString(twice);
  EXPECT_TRUE(engine.Exec());
  EXPECT_TRUE(engine.FailureMemoActive());
  EXPECT_TRUE(engine.ExecNext());
  EXPECT_EQ(engine.MatchStart(0), 45);
  EXPECT_EQ(EngineMatches(engine), expected);
  TRegexEngine plain;
  plain.SetFailureMemoThreshold(INT64_MAX);
  plain.SetExpression("(a|aa)*c");
  plain.SetInputString(twice);
  EXPECT_EQ(EngineMatches(plain), expected);
}

// What a search has spent is measured over the chars of its own subject: a search of a subject
// that lies below the last one in memory makes its table as soon as the last one did.
TEST(RegexMemo, EachSearchMeasuresItsStepsOverItsOwnSubject) {
  const std::string low = std::string(20, 'a') + "-c";
  // Each view is followed by a NUL, as a view must be.
  const std::string text = low + std::string(1 << 20, '\0') + low;
  TRegexEngine engine;
  engine.SetExpression("(a|aa)*c");
  for (const size_t from : {text.size() - low.size(), size_t{0}}) {
    engine.SetInputView(text.data() + from, low.size());
    EXPECT_TRUE(engine.Exec()) << from;
    EXPECT_EQ(engine.MatchStart(0), 22) << from;
    EXPECT_TRUE(engine.FailureMemoActive()) << from;
  }
}

TEST(RegexMemo, TableRefusesMoreThanItsBound) {
  regex_memo::TFailureTable table;
  EXPECT_FALSE(table.Make(static_cast<int64_t>(regex_memo::kMaxTableBytes) * 8 + 1, 1));
  EXPECT_FALSE(table.Active());
  ASSERT_TRUE(table.Make(3, 1000));
  EXPECT_FALSE(table.Has(2, 999));
  table.Set(2, 999);
  EXPECT_TRUE(table.Has(2, 999));
  EXPECT_FALSE(table.Has(1, 999));
}

TEST(BacktrackStack, SmallCapEndsADeepSearchWithError1016) {
  TRegexEngine engine;
  engine.SetBacktrackStackCap(size_t{8} << 20);
  engine.SetExpression("(.)*c");
  engine.SetInputString(std::string(1000000, 'a') + "c");
  try {
    engine.Exec();
    FAIL() << "expected error 1016";
  } catch (const ERegexEngine& error) {
    EXPECT_EQ(error.Code, 1016);
    EXPECT_STREQ(error.what(), "TRegexEngine(exec): Backtrack Stack Exhausted");
  }
  EXPECT_EQ(engine.MatchStart(0), -1);
  // The same search within the default cap.
  engine.SetBacktrackStackCap(backtrack_stack::DefaultBacktrackStackCap());
  ASSERT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchText(0).size(), 1000001u);
}

TEST(BacktrackStack, DefaultCapIsFixedAndWithinTheProcessLimits) {
  TRegexEngine engine;
  EXPECT_LE(engine.BacktrackStackCap(), backtrack_stack::DefaultBacktrackStackCap());
  EXPECT_GT(engine.BacktrackStackCap(), size_t{0});
  EXPECT_LE(engine.BacktrackStackCap(), backtrack_stack::kDefaultCapBytes);
}

} // namespace
