// The search plan of a compiled program: how the search driver finds the positions where an
// attempt can begin, with every scan it runs, and what every match is known to hold, which a
// caller may use to skip a subject or to cut it into pieces. AnalyseProgram runs the analyses of
// the program, each a function that returns its facts; ChoosePlan weighs those facts (with the
// byte ranking of ByteRarity.h) and gives the whole plan, the one place where a strategy is
// chosen; the search driver (RegexSearch.cpp) runs from the plan alone. TRegexEngine::SearchPlan
// gives the plan of its program, DescribePlan a listing (rxtool --plan).
// The start mechanisms (TStartStrategy, and the scans that limit where it runs), each with its
// analysis and its scan in a file of its own and a test file of the same name + Test.cpp in
// tests/plugins/RegexEngine/ (the loop they share: RegexStartLoop.h):
//   Anchored          RegexAnchoredStart.cpp (its fact: the compile hints, RegexPrefilter.h)
//   PrefixLiterals    RegexLiteralStarts.h (the literal sets: RegexLiterals.h)
//   LineStarts        RegexLineStarts.h
//   LineEndRuns       RegexLineEndRuns.h
//   ClassRuns         RegexClassRuns.h
//   FilteredStarts    RegexFilteredStarts.h
//   FirstCharHint     RegexFirstCharHint.cpp (without the extra prefilters only)
//   FirstCharSet      RegexFirstCharSet.cpp (the set: RegexFirstChars.h)
//   line literal runs RegexLineLiteralRuns.h
//   pivot runs        RegexPivotRuns.h (the walk back by stages: RegexPivotStages.h)
//   automaton         RegexAutomatonSearch.cpp (the lazy DFA: RegexLazyDfa.h), before the others
// The checks of a candidate before its attempt and the skips past a failed one:
//   word-start check                     RegexWordStarts.h
//   repeated-run check                   RegexRepeatedRun.h
//   leading run, repeated first char     RegexPrefilter.h
//   required literals (the held set, or the chain's longest literal)   RegexPrefilter.h, ChoosePlan
// Tests: tests/plugins/RegexEngine/RegexPlanTest.cpp.
#pragma once

#include "ByteClassScan.h"
#include "LiteralSetScan.h"
#include "RegexClassRuns.h"
#include "RegexCompiledProgram.h"
#include "RegexLineStarts.h"
#include "RegexLiterals.h"
#include "RegexPivotRuns.h"
#include "RegexPrefilter.h"
#include "RegexRepeatedRun.h"
#include "RegexWordStarts.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace regex_plan {

// Where the attempts of a search begin, the first strategy that applies in this order.
enum class TStartStrategy : uint8_t {
  Anchored,       // only at the search's first position: the pattern begins with "\A"
  PrefixLiterals, // where a literal of the prefix set (two chars at least) stands
  LineStarts,     // at line starts: the pattern begins with a multi-line "^"
  LineEndRuns,    // at the first place of each class run that ends at a line end
  ClassRuns,      // where a run of the leading repeat's class, as long as its min, begins
  FilteredStarts, // where the first char (and the second) pass a vectorised class test
  FirstCharHint,  // at the places of the first char of a leading literal: without the extra
                  // prefilters only, which take it with FilteredStarts
  FirstCharSet,   // at each position whose char is in the first-character set
};

// What the analyses of a program found, as far as the choice of a strategy needs it.
struct TStartFacts {
  bool anchoredAtStart = false;
  bool lineStarts = false;
  bool lineEndRuns = false;
  bool prefixLiterals = false;
  bool classRuns = false;
  bool filteredStarts = false;
  bool firstCharHint = false; // a compile hint: used with the prefilters off as well
};

struct TSearchPlan {
  TStartStrategy start = TStartStrategy::FirstCharSet;
  // The literals that every match begins with, as the literal extraction found them; the
  // PrefixLiterals scan finds them.
  regex_literals::TLiteralSet prefixLiterals;
  // The candidates are tried only in the stretch of each line before an occurrence of one of the
  // line literals: no match crosses a line break, and every match holds one of them.
  bool lineLiteralRuns = false;
  regex_literals::TLiteralSet lineLiterals;
  // The candidates are tried only in the run of chars before each char of the pivot class: a
  // node that every match passes and that takes a char none of the nodes before it take.
  bool pivotRuns = false;
  // The nodes before the pivot, when each is a class of chars with a most count: a run then
  // begins where a walk back from the pivot over them, the last first, ends. 0: the run is every
  // char before the pivot that one of those nodes takes.
  int32_t pivotStages = 0;
  // The literals one of which every match holds (TRegexEngine::RequiredLiterals): a subject
  // without any of them has no match, nor a start without one at or after its lead. Unknown:
  // none known.
  regex_literals::TLiteralSet requiredLiterals;
  // After a failed attempt inside a run of the leading repeat's class, the rest of the run is
  // skipped.
  bool skipsLeadingRun = false;
  // A candidate that is not at a word start is not tried: the pattern begins with "\b" and a
  // word char.
  bool wordStartsOnly = false;
  // A candidate whose char does not stand again this many chars on is not tried: the pattern
  // begins with a group of that many chars and a back-reference to it. 0: no such check.
  int32_t backRefDistance = 0;
  // A candidate is tried only when the run of the group's class from it, the run of the next
  // class after that and the char after both agree with a match: the pattern begins with a group
  // of one class repeat, a repeat of another class and a reference to the group.
  bool repeatedRunCheck = false;
  bool matchesWithinLines = false; // TRegexEngine::MatchesLieWithinLines
  int32_t maxMatchLength = -1;     // TRegexEngine::MaxMatchLength; -1: no bound
  // The lazy DFA finds each match's start and end before the backtracker runs once from that
  // start (RegexLazyDfa.h); automatonRefusal says why a program has none.
  bool automaton = false;
  std::string automatonRefusal;

  // What the search driver runs from, beyond the above.
  // The first-character set and, for FirstCharHint, the first char of a leading literal (0: none).
  TRegexCharSet firstCharSet;
  char firstCharHint = 0;
  // A literal that a subject with a match contains (a compile hint), and its rarest byte.
  std::string mustContain;
  size_t mustContainRarest = 0;
  // The scan for the required literals (none: none known), and whether an attempt checks for one
  // of them ahead of it, at least requiredLiteralLead chars on: not where the candidates' own
  // scan is already one for them.
  std::shared_ptr<const byte_scan::TLiteralSetFinder> requiredFinder;
  bool checksRequiredLiteral = false;
  int32_t requiredLiteralLead = 0;
  regex_line_starts::TLineStartChars lineStarts;
  const char* leadingRunOperand = nullptr; // into the program: the leading run's single-char node
  bool backRefFolds = false;
  regex_class_runs::TLeadingClassRun classRun;
  // The start filter takes the first char of every match (and the second, when it has two
  // classes); it compares the char backRefDistance on as well where it can.
  bool startFilterSet = false;
  byte_scan::TStartFilter startFilter;
  TRegexCharSet lineEndRunSet;
  regex_repeated_run::TRepeatedRun repeatedRun;
  // The finders of the prefix literals (PrefixLiterals) and of the line literals
  // (lineLiteralRuns), shared by the copies of a plan; and the chars a match takes before its line
  // literal, when known.
  std::shared_ptr<const byte_scan::TLiteralSetFinder> prefixFinder;
  std::shared_ptr<const byte_scan::TLiteralSetFinder> lineLiteralFinder;
  std::optional<TRegexCharSet> linePrefix;
  regex_pivot_stages::TPivotRuns pivot; // for pivotRuns
  // Whether a candidate is checked before its attempt (backRefDistance, wordStartsOnly,
  // repeatedRunCheck, checksRequiredLiteral), and whether a failed attempt rules out the places
  // after it (leadingRunOperand, wordStartsOnly): one test each for the plans that have none.
  bool checksCandidates = false;
  bool skipsPastFailures = false;
};

// What the analyses of a compiled program found (AnalyseProgram), each fact from its own analysis.
struct TProgramFacts {
  const regex_program::TCharSettings* chars = nullptr; // the program's
  bool firstCharsKnown = true;                         // false: the program is corrupt
  TRegexCharSet firstCharSet;
  regex_prefilter::TSearchHints hints;
  regex_prefilter::TProgramTraits traits;
  bool matchesWithinLines = false;
  int32_t maxMatchLength = -1;
  regex_prefilter::TRequiredLiteral required;
  regex_line_starts::TLineStartChars lineStarts;
  const char* leadingRunOperand = nullptr;
  regex_prefilter::TBackRefCheck backRef;
  regex_class_runs::TLeadingClassRun classRun;
  std::optional<TRegexCharSet> secondChars;
  std::vector<regex_pivot_runs::TPivotCandidate> pivots;
  std::optional<TRegexCharSet> lineEndRun;
  bool wordStartsOnly = false; // a match begins only at a word start (WordStartsOnlyOf)
  std::optional<regex_repeated_run::TRepeatedRun> repeatedRun;
  regex_literals::TLiteralFacts literals;
  std::optional<TRegexCharSet> linePrefix; // before the node of the inner literal set
  // Why the lazy DFA cannot represent the program; empty when it can (set by the engine, which
  // makes the automaton).
  std::string automatonRefusal = "not made";
  int32_t loopNesting = 0; // the most complex loops that one place lies in (the automaton's NFA)
};

// The facts of a program; leadingRepeat: the parser found that its first piece is a repeat.
TProgramFacts AnalyseProgram(const regex_program::TCompiledProgram& program, bool leadingRepeat);

// The plan for the facts, with the extra prefilters or, without them, from the compile hints
// alone (anchoring, the first char of a leading literal, the first-character set, mustContain).
TSearchPlan ChoosePlan(const TProgramFacts& facts, bool extraPrefilters);

// The start strategy for the facts; without the extra prefilters only the compile hints
// (anchoring, the first char of a leading literal, the first-character set) are used.
TStartStrategy ChooseStart(const TStartFacts& facts, bool extraPrefilters);

const char* StartStrategyName(TStartStrategy start);

// A literal set as the plan lists it: the literals quoted, "(either case)" after one that folds,
// "(whole)" after one that is a whole match; "unknown" for an unknown set.
std::string DescribeLiterals(const regex_literals::TLiteralSet& set);

// The plan as lines of "name: value".
std::string DescribePlan(const TSearchPlan& plan);

} // namespace regex_plan
