// The search by the lazy DFA (RegexLazyDfa.h): the forward scan finds where a match of the
// leftmost start ends, skipping with the plan's start scan wherever no start is alive; the
// reverse scan finds that start; the backtracker runs once from there for the groups and the
// exact length. A cache that thrashes hands the search to the plan's own scans, from the last
// place before which no match starts. Entry points: TRegexEngine::MakeAutomaton,
// SearchByAutomaton. Tests: tests/plugins/RegexEngine/RegexAutomatonSearchTest.cpp.
#include "RegexEngine.h"

#include <algorithm>
#include <cstring>

using regex_plan::TStartStrategy;

// The automaton of the program, and for a program with back-references, which it refuses, the
// one that takes them as runs of their groups' chars: it finds where a match may start, and
// where none can be alive any more, for the views that more text follows.
void TRegexEngine::MakeAutomaton(regex_plan::TProgramFacts& facts) {
  std::string refusal;
  automaton = regex_dfa::TLazyDfa::Make(*program, refusal);
  facts.automatonRefusal = automaton ? std::string() : refusal;
  facts.loopNesting = automaton ? automaton->LoopNesting() : 0;
  std::string supersetRefusal;
  supersetAutomaton = automaton ? nullptr
                                : regex_dfa::TLazyDfa::Make(*program, supersetRefusal,
                                                            regex_dfa::TBackRefs::AsGroupChars);
  for (regex_dfa::TLazyDfa* made : {automaton.get(), supersetAutomaton.get()})
    if (made != nullptr) {
      made->SetLimits(automatonLimits);
      made->SetProgressHook(backtracker.ProgressHook());
    }
}

regex_dfa::TLazyDfa* TRegexEngine::UnendedViewAutomaton() const {
  if (automatonUse == TAutomatonUse::Never)
    return nullptr;
  return automaton ? automaton.get() : supersetAutomaton.get();
}

void TRegexEngine::SetAutomatonLimits(const regex_dfa::TDfaLimits& limits) {
  automatonLimits = limits;
  for (regex_dfa::TLazyDfa* made : {automaton.get(), supersetAutomaton.get()})
    if (made != nullptr)
      made->SetLimits(limits);
}

regex_dfa::TDfaStats TRegexEngine::AutomatonStats() const {
  return automaton ? automaton->Stats() : regex_dfa::TDfaStats{};
}

bool TRegexEngine::UsesAutomaton() const {
  if (!automaton || automatonUse == TAutomatonUse::Never)
    return false;
  if (automatonUse == TAutomatonUse::Always)
    return activePlan->start != TStartStrategy::Anchored;
  return activePlan->automaton;
}

namespace {

using regex_plan::TSearchPlan;

const char* NextPrefixLiteral(const void* context, const char* from, const char* to) {
  // The finder may read past `to` up to the subject's NUL, which follows it.
  return static_cast<const TSearchPlan*>(context)->prefixFinder->Find(from, to, to);
}

const char* NextFilteredStart(const void* context, const char* from, const char* to) {
  return byte_scan::FindFilteredStart(from, to,
                                      static_cast<const TSearchPlan*>(context)->startFilter);
}

const char* NextFirstCharHint(const void* context, const char* from, const char* to) {
  const char hint = static_cast<const TSearchPlan*>(context)->firstCharHint;
  return static_cast<const char*>(std::memchr(from, hint, static_cast<size_t>(to - from)));
}

// A skip in a view that more text follows: the start scan judges a place by the chars after it,
// which the view's end may cut, so it is trusted only before `limit`; the places from there on
// are stepped through one by one.
struct TSkipBeforeViewEnd {
  regex_dfa::TStartSkip inner;
  const char* limit;

  static const char* Next(const void* context, const char* from, const char* to) {
    const auto& skip = *static_cast<const TSkipBeforeViewEnd*>(context);
    if (from >= skip.limit)
      return from;
    const char* found = skip.inner.next(skip.inner.context, from, to);
    return found == nullptr || found > skip.limit ? skip.limit : found;
  }
  regex_dfa::TStartSkip AsSkip() const { return {Next, this}; }
};

} // namespace

// The plan's start scan as the forward scan's skip, where one finds every place a match can
// start at, the end excluded (each of these scans never gives the end, and a program that has
// a match there has none of them).
regex_dfa::TStartSkip TRegexEngine::AutomatonSkip() const {
  const TSearchPlan& plan = *activePlan;
  switch (plan.start) {
  case TStartStrategy::PrefixLiterals:
    return {NextPrefixLiteral, &plan};
  case TStartStrategy::FilteredStarts:
    if (plan.startFilter.equalDistance == 0)
      return {NextFilteredStart, &plan};
    break;
  case TStartStrategy::FirstCharHint:
    return {NextFirstCharHint, &plan};
  default:
    break;
  }
  return {};
}

// The most chars after a place that AutomatonSkip reads to judge it: a prefix literal's, or the
// start filter's second char.
size_t TRegexEngine::AutomatonSkipReach() const {
  const TSearchPlan& plan = *activePlan;
  size_t reach = 0;
  if (plan.start == TStartStrategy::PrefixLiterals)
    for (const regex_literals::TLiteral& literal : plan.prefixLiterals.literals)
      reach = std::max(reach, literal.text.size());
  if (plan.start == TStartStrategy::FilteredStarts)
    for (int k = 0; k < plan.startFilter.count; ++k)
      reach = std::max(reach, plan.startFilter.offsets[k]);
  return reach;
}

bool TRegexEngine::SearchByAutomaton(const char* s0) {
  const int64_t from = s0 - inputBegin;
  const int before = from > 0 ? static_cast<unsigned char>(s0[-1]) : (inputStartsSubject ? -2 : -1);
  regex_dfa::TForwardScan scan;
  automaton->BeginForward(scan, from, before);
  const regex_dfa::TForwardStop stop =
      automaton->ScanForward(scan, s0, static_cast<size_t>(inputEnd - s0), true, AutomatonSkip());
  if (stop == regex_dfa::TForwardStop::NoMatch)
    return false;
  if (stop != regex_dfa::TForwardStop::Found)
    return SearchByPlan(inputBegin + scan.quietAt);
  const int64_t start = scan.startKnown
                            ? scan.quietAt
                            : automaton->LeftmostStart(inputBegin, inputLength, inputStartsSubject,
                                                       scan.quietAt, scan.matchEnd);
  if (start == -2)
    return SearchByPlan(inputBegin + scan.quietAt);
  if (start >= 0 && TryMatchAt(inputBegin + start))
    return true;
  // The automaton saw a match that the backtracker does not: the backtracker decides.
  ++automatonFaults;
  return SearchByPlan(inputBegin + (start >= 0 ? start : scan.quietAt));
}

// In a view that more text follows, the forward scan stops at the view's end without the end's
// step. A match that it finds is decided when no path from its start takes every char of the
// view (FirstCharNotTaken), the char after the one no path takes included: the backtracker's
// attempt there then reads only the view's chars, as it would in the whole text. Otherwise, and
// when the scan finds none, no match starts before the place where the scan was last quiet (or
// the match's start), from where the search must go on in a longer view. An automaton that
// accepts more than the program (back-references as runs) gives places where a match may
// start: where the backtracker finds none, the search goes on from the next place.
bool TRegexEngine::SearchUnendedByAutomaton(const char* s0) {
  regex_dfa::TLazyDfa& dfa = *UnendedViewAutomaton();
  const TSkipBeforeViewEnd skip{
      AutomatonSkip(),
      inputEnd - std::min<ptrdiff_t>(inputEnd - inputBegin,
                                     static_cast<ptrdiff_t>(AutomatonSkipReach()) + 1)};
  for (const char* from = s0;; ++from) {
    const int64_t offset = from - inputBegin;
    const int before =
        offset > 0 ? static_cast<unsigned char>(from[-1]) : (inputStartsSubject ? -2 : -1);
    regex_dfa::TForwardScan scan;
    dfa.BeginForward(scan, offset, before);
    const regex_dfa::TForwardStop stop =
        dfa.ScanForward(scan, from, static_cast<size_t>(inputEnd - from), false,
                        skip.inner.next == nullptr ? skip.inner : skip.AsSkip());
    if (stop != regex_dfa::TForwardStop::Found)
      return LeaveUndecidedFrom(inputBegin + scan.quietAt);
    const int64_t start = scan.startKnown
                              ? scan.quietAt
                              : dfa.LeftmostStart(inputBegin, inputLength, inputStartsSubject,
                                                  scan.quietAt, scan.matchEnd);
    if (start < 0)
      return LeaveUndecidedFrom(inputBegin + scan.quietAt);
    const int64_t notTaken =
        dfa.FirstCharNotTaken(inputBegin, inputLength, inputStartsSubject, start, inputLength);
    if (notTaken < 0 || notTaken + 1 >= inputLength)
      return LeaveUndecidedFrom(inputBegin + start);
    from = inputBegin + start;
    if (TryUnendedAttempt(from))
      return true;
    if (!dfa.Superset()) {
      // The automaton saw a match that the backtracker does not: the search of the whole text
      // decides.
      ++automatonFaults;
      return LeaveUndecidedFrom(from);
    }
  }
}

bool TRegexEngine::TryUnendedAttempt(const char* start) {
  backtracker.BeginSearch();
  try {
    return TryMatchAt(start);
  } catch (...) {
    ClearMatchRegisters();
    throw;
  }
}
