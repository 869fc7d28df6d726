// The search by the lazy DFA (RegexLazyDfa.h): the forward scan finds where a match of the
// leftmost start ends, skipping with the plan's start scan wherever no start is alive; the
// reverse scan finds that start; the backtracker runs once from there for the groups and the
// exact length. A cache that thrashes hands the search to the plan's own scans, from the last
// place before which no match starts. A view that more text follows is decided by a walk back
// from its end. Entry points: TRegexEngine::MakeAutomaton, SearchByAutomaton,
// SearchUnendedByAutomaton. Tests: tests/plugins/RegexEngine/RegexAutomatonSearchTest.cpp,
// RegexSearchTest.cpp (the views).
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

// In a view that more text follows, the attempts that start before the earliest place from
// which a path of the automaton is still alive at the view's end read only the view's chars
// (SearchDecidedBefore). An automaton that takes back-references as runs of their groups' chars
// accepts more than the program, so its place is only earlier. The place is found once per
// view, by a walk back from its end that stops where no path is alive.
bool TRegexEngine::SearchUnendedByAutomaton(const char* s0) {
  // The walk back stops at the first search's place: the later searches of the view begin
  // after it.
  if (viewAliveFrom < 0) {
    const int64_t from = s0 - inputBegin;
    viewAliveFrom = UnendedViewAutomaton()->EarliestStartAliveAtEnd(inputBegin, inputLength,
                                                                    inputStartsSubject, from);
    if (viewAliveFrom < 0)
      viewAliveFrom = from; // the cache thrashed: nothing is decided before the subject's end
  }
  return SearchDecidedBefore(s0, inputBegin + viewAliveFrom);
}
