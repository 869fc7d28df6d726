// Differential test of the matcher and the search driver (RegexMatcher.cpp, RegexSearch.cpp,
// RegexFirstChars.cpp, RegexMemo.cpp): random small patterns and subjects, every match of the
// engine compared with the reference matcher, which runs the same compiled program and tries
// every position, and with the engine itself with its failure memo on from the first failure.
#include "RegexEngine.h"
#include "support/MatchTable.h"
#include "support/RandomPatterns.h"
#include "support/ReferenceMatcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kSeed = 20240611;
constexpr int kPatternCount = 10000;
constexpr int kSubjectsPerPattern = 4;
constexpr int kMaxReportedMismatches = 10;

// Every match found before the search ended, and the code of the error that ended it (0: none).
struct TOutcome {
  std::vector<TMatchSpans> matches;
  int errorCode = 0;

  bool operator==(const TOutcome&) const = default;
};

std::string Describe(const TOutcome& outcome) {
  std::ostringstream text;
  for (const TMatchSpans& match : outcome.matches) {
    text << "[";
    for (const TSpan& span : match)
      text << " (" << span.start << "," << span.length << ")";
    text << " ]";
  }
  if (outcome.errorCode != 0)
    text << " error " << outcome.errorCode;
  return text.str().empty() ? "no match" : text.str();
}

TOutcome EngineOutcome(TRegexEngine& engine) {
  TOutcome outcome;
  try {
    outcome.matches = EngineMatches(engine);
  } catch (const ERegexEngine& error) {
    outcome.errorCode = error.Code;
  }
  return outcome;
}

TOutcome ReferenceOutcome(TReferenceMatcher& reference) {
  TOutcome outcome;
  try {
    outcome.matches = ReferenceMatches(reference);
  } catch (const EReferenceMatcher& error) {
    outcome.errorCode = error.Code;
  }
  return outcome;
}

// The driver skips a position whose char is not in the first-character set, so every match
// start (the terminating NUL for one at the end) must be a member.
bool FirstCharSetHoldsEveryStart(const TRegexEngine& engine, const std::string& subject,
                                 const TOutcome& outcome) {
  for (const TMatchSpans& match : outcome.matches) {
    const size_t at = static_cast<size_t>(match[0].start - 1);
    const unsigned char c = at < subject.size() ? static_cast<unsigned char>(subject[at]) : 0;
    if (!engine.FirstCharSetHas(c))
      return false;
  }
  return true;
}

struct TOracleCase {
  std::string flags;
  bool pairedSeparator;
  std::string pattern;
  std::string subject;
};

std::string Describe(const TOracleCase& c) {
  return "flags \"" + c.flags + "\"" + (c.pairedSeparator ? "" : " no paired separator") +
         " pattern \"" + ShowText(c.pattern) + "\" subject \"" + ShowText(c.subject) + "\"";
}

void Configure(TRegexEngine& engine, const TOracleCase& c) {
  ApplyFlags(engine, c.flags);
  if (!c.pairedSeparator)
    engine.SetLinePairedSeparator("");
  engine.SetExpression(c.pattern);
}

class TOracleRun {
public:
  int compiledPatterns = 0;
  int mismatches = 0;
  int memoSearches = 0; // subjects on which the memoised engine used its table

  // Runs one pattern over its subjects; false once too many mismatches were reported.
  bool Check(TOracleCase c, const std::vector<std::string>& subjects) {
    TRegexEngine engine;
    Configure(engine, c);
    // The plain backtracker and the memoised one: the same matches, the same registers.
    engine.SetFailureMemoThreshold(INT64_MAX);
    TRegexEngine memoised;
    Configure(memoised, c);
    memoised.SetFailureMemoThreshold(0);
    // The memo is met by the backtracker's own search; the plain engine runs the automaton where
    // its plan says.
    memoised.SetAutomaton(TRegexEngine::TAutomatonUse::Never);
    // Two patterns in three without the extra prefilters: they end at once a search that cannot
    // match (one without a required literal ahead), which then never reaches the memo.
    memoised.SetExtraPrefilters(compiledPatterns % 3 == 0);
    if (!CompilesOrFailsTwiceAlike(engine, c))
      return mismatches < kMaxReportedMismatches;
    if (engine.CompiledProgram().empty()) {
      Report(c, "the search compiled without an error but left no program");
      return mismatches < kMaxReportedMismatches;
    }
    ++compiledPatterns;
    TReferenceMatcher reference(engine);
    for (const std::string& subject : subjects) {
      c.subject = subject;
      engine.SetInputString(subject);
      memoised.SetInputString(subject);
      reference.SetInputString(subject);
      CompareOutcomes(engine, memoised, reference, c);
    }
    return mismatches < kMaxReportedMismatches;
  }

private:
  // The error of a search on the empty subject that left no program (a compile error, or 1003
  // for the empty pattern); none when the program exists.
  static std::optional<ERegexEngine> CompileError(TRegexEngine& engine) {
    engine.SetInputString("");
    try {
      engine.Exec();
    } catch (const ERegexEngine& error) {
      if (engine.CompiledProgram().empty())
        return error;
    }
    return std::nullopt;
  }

  // True when a program exists. A compile error leaves none, so the next search compiles again
  // and must fail with the same code at the same offset.
  bool CompilesOrFailsTwiceAlike(TRegexEngine& engine, const TOracleCase& c) {
    const std::optional<ERegexEngine> first = CompileError(engine);
    if (!first)
      return true;
    const std::optional<ERegexEngine> second = CompileError(engine);
    if (!second || second->Code != first->Code || second->PatternOffset != first->PatternOffset)
      Report(c, "a second compilation after a failed one did not fail alike");
    return false;
  }

  void CompareOutcomes(TRegexEngine& engine, TRegexEngine& memoised, TReferenceMatcher& reference,
                       const TOracleCase& c) {
    const TOutcome expected = ReferenceOutcome(reference);
    const TOutcome actual = EngineOutcome(engine);
    const TOutcome withMemo = EngineOutcome(memoised);
    memoSearches += memoised.FailureMemoActive();
    if (!(actual == expected))
      Report(c, "engine " + Describe(actual) + "\n  reference " + Describe(expected) + "\n" +
                    DumpRegexProgram(engine.CompiledProgram()));
    else if (!(withMemo == expected))
      Report(c, "memoised engine " + Describe(withMemo) + "\n  reference " + Describe(expected) +
                    "\n" + DumpRegexProgram(engine.CompiledProgram()));
    else if (!FirstCharSetHoldsEveryStart(engine, c.subject, expected))
      Report(c, "the first-character set lacks the char at a match start");
  }

  void Report(const TOracleCase& c, const std::string& what) {
    ++mismatches;
    ADD_FAILURE() << Describe(c) << "\n  " << what;
  }
};

TEST(RegexOracle, RandomPatternsMatchLikeTheReferenceMatcher) {
  std::mt19937 random(kSeed);
  TPatternGenerator generator(random);
  TOracleRun run;
  for (int i = 0; i < kPatternCount; ++i) {
    TOracleCase c{RandomFlags(random), random() % 8 != 0, generator.Pattern(), ""};
    std::vector<std::string> subjects;
    for (int s = 0; s < kSubjectsPerPattern; ++s)
      subjects.push_back(RandomPatternSubject(random, 8));
    if (!run.Check(c, subjects))
      break;
  }
  // The generator must keep producing patterns that compile, or the comparison says little.
  EXPECT_GT(run.compiledPatterns, kPatternCount / 3);
  EXPECT_GT(run.memoSearches, kPatternCount / 3);
}

// A subject of the chars that the patterns below repeat and follow their repeats with.
std::string RepeatSubject(std::mt19937& random) {
  static const char alphabet[] = {'a', 'a', 'a', 'b', 'b', 'c', 'A', '1', '1', ' ', '='};
  const int length = static_cast<int>(random() % 14);
  std::string subject;
  for (int i = 0; i < length; ++i)
    subject += alphabet[random() % sizeof alphabet];
  return subject;
}

// The repeats' follow test and the viable-alternative skip look past group opens, closes and the
// other nodes that only go on (a close between a repeat and its follow char, an open before an
// alternative's first char); the tries they skip must be exactly those that fail at once, and
// the registers must come out as without them. Also the shapes where nothing may be looked past:
// a loop's jump back, an alternation, a repeat that may match nothing, a back-reference.
TEST(RegexOracle, GroupMarksBeforeFollowCharsMatchLikeTheReferenceMatcher) {
  const char* const patterns[] = {
      "(a+)b",       "(a*)b",       "(a+?)b",      "(a{2,})b",      "(a{1,3}?)b",   "((a+))b",
      "(\\d+)a",     "(\\w+)\\s*=", "(\\w+) =",    "(b|a+)c",       "(a|b+|c)a",    "(a+)(?#n)b",
      "(a+)(b)",     "(a+)((b))c",  "a+(b|c)",     "a*(b)",         "[ab]+(b)c",    "(a+)(b+)c",
      "(a+)(b*)c",   "(\\s+)a",     "(a+)\\1b",    "(a+)b\\1",      "(a+)+b",       "(a+)*b",
      "((a+)b)+c",   "(a+)$",       "(a+)\\b",     "(a|ab)(c|bcd)", "(a)|(b)",      "(a+)|(b)c",
      "((a)|b)+c",   "(1+)(=)|(a)", "(a+)(?i)(B)", "a{2,}((b))",    "(a+?)((b)|c)", "a+ *b",
      "(a+)(?i)b*c", "a+(b*?)c",    "a+(b{0,2})c", "(a+)b*c*1",     "a+\\1*b",      "(a+)\\s*$",
      "(a)|b*c",     "(a)|(?i)b*C",
  };
  std::mt19937 random(kSeed + 1);
  TOracleRun run;
  for (const char* flags : {"", "i", "-g"}) {
    for (const char* pattern : patterns) {
      std::vector<std::string> subjects;
      for (int s = 0; s < 60; ++s)
        subjects.push_back(RepeatSubject(random));
      ASSERT_TRUE(run.Check({flags, true, pattern, ""}, subjects));
    }
  }
  EXPECT_EQ(run.compiledPatterns, 3 * static_cast<int>(std::size(patterns)));
}

} // namespace
