// The search plan of a compiled program: how the search driver finds the positions where an
// attempt can begin, and what every match is known to hold, which a caller may use to skip a
// subject or to cut it into pieces. ChoosePlan picks it from the facts that the analyses of the
// program found; TRegexEngine::SearchPlan gives the plan of its program, DescribePlan a listing
// (rxtool --plan). Tests: tests/plugins/RegexEngine/RegexPlanTest.cpp.
#pragma once

#include "RegexLiterals.h"

#include <cstdint>
#include <string>

namespace regex_plan {

// Where the attempts of a search begin, the first strategy that applies in this order.
enum class TStartStrategy : uint8_t {
  Anchored,       // only at the search's first position: the pattern begins with "\A"
  PrefixLiterals, // where a literal of the prefix set (two chars at least) stands
  LineStarts,     // at line starts: the pattern begins with a multi-line "^"
  LineEndRuns,    // at the first place of each class run that ends at a line end
  ClassRuns,      // where a run of the leading repeat's class, as long as its min, begins
  WordStarts,     // where a word begins with a first char: the pattern begins with "\b"
  FilteredStarts, // where the first char (and the second) pass a vectorised class test
  FirstChars,     // at the places of the one to three chars a match can begin with
  FirstCharSet,   // at each position whose char is in the first-character set
};

// What the analyses of a program found, as far as the choice of a strategy needs it.
struct TStartFacts {
  bool anchoredAtStart = false;
  bool lineStarts = false;
  bool lineEndRuns = false;
  bool prefixLiterals = false;
  bool classRuns = false;
  bool wordStarts = false;
  bool filteredStarts = false;
  bool firstCharHint = false; // a compile hint: used with the prefilters off as well
  bool fewFirstChars = false;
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
};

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
