// The search driver: compiles on demand (EnsureProgram), holds the subject (InputString), finds
// the leftmost match at or after a position (ExecPos) and keeps the match registers. It runs
// from the search plan alone (RegexPlan.h): the start strategy and every scan and check it names.
// Entry points: Exec, ExecPos, ExecNext, MatchStart, MatchText.
// Tests: tests/plugins/RegexEngine/RegexSearchTest.cpp.
#include "LiteralScan.h"
#include "RegexEngine.h"
#include "RegexProgram.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

using namespace regex_program;
using regex_plan::TStartStrategy;

void TRegexEngine::SetInputString(const std::string& text) {
  const size_t fullLength = std::strlen(text.c_str());
  if (!AcceptInputLength(fullLength))
    return;
  const auto length = static_cast<int32_t>(fullLength);
  // The copy's buffer is kept for every later subject that fits in it, not only for one of the
  // same length: a search over many files then allocates (and the system clears) no new memory
  // per file. It is overwritten at once, so it is not cleared here either.
  if (!inputCopy || inputCapacity < static_cast<size_t>(length) + 1) {
    inputCopy.reset();
    inputCopy = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(length) + 1);
    inputCapacity = static_cast<size_t>(length) + 1;
  }
  std::memcpy(inputCopy.get(), text.c_str(), static_cast<size_t>(length));
  inputCopy[length] = '\0';
  UseInput(inputCopy.get(), length, true);
}

void TRegexEngine::SetInputView(const char* text, size_t length, TViewStart viewStart,
                                TViewEnd viewEnd) {
  if (text == nullptr || text[length] != '\0')
    throw std::invalid_argument("TRegexEngine: a subject view must be followed by a NUL");
  const void* firstNul = std::memchr(text, '\0', length);
  const size_t subjectLength =
      firstNul == nullptr ? length : static_cast<size_t>(static_cast<const char*>(firstNul) - text);
  if (!AcceptInputLength(subjectLength))
    return;
  UseInput(text, static_cast<int32_t>(subjectLength), viewStart == TViewStart::SubjectStart,
           firstNul != nullptr || viewEnd == TViewEnd::SubjectEnd);
}

// Every new subject clears the registers and the failures recorded on the last one. Positions
// are ints: a longer subject is refused whole rather than cut short, and leaves none.
bool TRegexEngine::AcceptInputLength(size_t length) {
  ClearMatchRegisters();
  backtracker.SetSubject(nullptr, 0, true);
  inputText = nullptr;
  inputLength = 0;
  if (length <= static_cast<size_t>(kMaxInputLength))
    return true;
  inputCopy.reset();
  inputCapacity = 0;
  RaiseError(reExecInputStringTooLong);
  return false;
}

void TRegexEngine::UseInput(const char* text, int32_t length, bool startsSubject,
                            bool endsSubject) {
  requiredScanFrom = nullptr;
  requiredFoundAt = nullptr;
  inputText = text;
  inputLength = length;
  inputStartsSubject = startsSubject;
  inputEndsSubject = endsSubject;
  undecidedFrom = 0;
  viewAliveFrom = -1;
  backtracker.SetSubject(text, length, startsSubject);
}

void TRegexEngine::ClearMatchRegisters() {
  for (int n = 0; n < kMaxGroups; ++n) {
    groupStart[n] = nullptr;
    groupEnd[n] = nullptr;
  }
}

bool TRegexEngine::CompileExpression() {
  if (!expression) {
    RaiseError(reExecNoExpression);
    return false;
  }
  return CompilePattern(expression.get());
}

bool TRegexEngine::EnsureProgram() {
  if (program && modifierFlags != program->modifiers)
    DiscardProgram();
  // Assigning a char setting discards the program, so the settings it was compiled under hold
  // for every search until the next compile.
  if (!program)
    CompileExpression();
  if (!program)
    return false;
  if (static_cast<uint8_t>(program->Bytes()[0]) != kProgramSignature) {
    RaiseError(reExecCorruptedProgram);
    return false;
  }
  return true;
}

bool TRegexEngine::MatchesLieWithinLines() {
  return EnsureProgram() && activePlan->matchesWithinLines;
}

bool TRegexEngine::SearchesUnendedViews() {
  return EnsureProgram() && (activePlan->maxMatchLength >= 0 || UnendedViewAutomaton() != nullptr);
}

// Whether a candidate passes the plan's checks before an attempt.
bool TRegexEngine::PassesCandidateChecks(const char* position) {
  const regex_plan::TSearchPlan& plan = *activePlan;
  if (plan.backRefDistance > 0 && !RepeatsItsFirstChar(position))
    return false;
  if (plan.wordStartsOnly && !AtWordStart(position))
    return false;
  if (plan.repeatedRunCheck &&
      !regex_repeated_run::RepeatsItsRun(plan.repeatedRun, Chars(), position))
    return false;
  // A match from here holds the required literal at or after its lead; with none there, this
  // start fails at once, and so does every later one, at the cost of the kept place's test.
  return RequiredLiteralAhead(position);
}

bool TRegexEngine::TryMatchAt(const char* position) {
  if (activePlan->checksCandidates && !PassesCandidateChecks(position))
    return false;
  if (!backtracker.MatchAt(position))
    return false;
  groupStart[0] = position;
  groupEnd[0] = backtracker.MatchEnd();
  for (int n = 1; n < program->groupCount; ++n) {
    groupStart[n] = backtracker.GroupStart(n);
    groupEnd[n] = backtracker.GroupEnd(n);
  }
  return true;
}

// Whether the char at `position` stands again the plan's backRefDistance chars on, as a match
// that begins there needs (BackRefCheckOf).
bool TRegexEngine::RepeatsItsFirstChar(const char* position) const {
  const int32_t distance = activePlan->backRefDistance;
  if (inputEnd - position < 2 * static_cast<ptrdiff_t>(distance))
    return false;
  const char first = position[0];
  const char again = position[distance];
  return again == first || (activePlan->backRefFolds && again == SwapCase(first));
}

const char* TRegexEngine::FindMustContain(const char* from) const {
  const std::string& literal = activePlan->mustContain;
  return byte_scan::FindLiteral(from, inputEnd, literal.data(), literal.size(),
                                activePlan->mustContainRarest);
}

// Whether one of the required literals stands at or after its lead from `start`: a match that
// begins at `start` holds it there. The place found is kept, so the attempts of a search and the
// searches of a find-all, whose starts only move forwards, scan the subject for it once in all;
// a literal that folds case is compared through SwapCase, as the matcher compares it.
bool TRegexEngine::RequiredLiteralAhead(const char* start) {
  const regex_plan::TSearchPlan& plan = *activePlan;
  if (!plan.checksRequiredLiteral)
    return true;
  const char* from = start + std::min<ptrdiff_t>(plan.requiredLiteralLead, inputEnd - start);
  if (requiredScanFrom != nullptr && from >= requiredScanFrom &&
      (requiredFoundAt == nullptr || requiredFoundAt >= from))
    return requiredFoundAt != nullptr;
  requiredScanFrom = from;
  requiredFoundAt = plan.requiredFinder->Find(from, inputEnd, inputEnd);
  return requiredFoundAt != nullptr;
}

bool TRegexEngine::Exec() {
  return ExecPos(1);
}

bool TRegexEngine::ExecPos(int offset) {
  ClearMatchRegisters();
  if (!EnsureProgram())
    return false;
  if (inputText == nullptr) {
    RaiseError(reExecNoInputStringSpecified);
    return false;
  }
  if (offset < 1) {
    RaiseError(reExecOffsetMustBeGreaterThanZero);
    return false;
  }
  if (offset > inputLength + 1)
    return false;
  inputBegin = inputText;
  inputEnd = inputBegin + inputLength;
  const char* s0 = inputBegin + (offset - 1);
  return inputEndsSubject ? SearchSubject(s0) : SearchUnendedView(s0);
}

// The leftmost match at or after s0, its registers set.
bool TRegexEngine::SearchSubject(const char* s0) {
  if (!activePlan->mustContain.empty() && FindMustContain(s0) == nullptr)
    return false;
  if (!RequiredLiteralAhead(s0))
    return false;
  backtracker.BeginSearch();
  try {
    return SearchFrom(s0);
  } catch (...) {
    // A search that ends in an error leaves no register set, like one that found nothing.
    ClearMatchRegisters();
    throw;
  }
}

// A view that more text follows: by the bound on the length of the matches where there is one,
// otherwise by the automaton (RegexAutomatonSearch.cpp).
bool TRegexEngine::SearchUnendedView(const char* s0) {
  if (activePlan->maxMatchLength >= 0)
    return SearchUnendedByBound(s0);
  if (UnendedViewAutomaton() == nullptr)
    throw std::logic_error("TRegexEngine: a view that more text follows needs a bound on the "
                           "length of the matches or the automaton");
  return SearchUnendedByAutomaton(s0);
}

// The view is searched as a whole subject would be, and its leftmost match is kept when it starts
// before `decidedBefore`, where every attempt is known to read only the view's chars (so that it
// fails or matches as in the whole text). A match there or later, or none, leaves the search
// undecided from that place: no match starts before it, and a view of the same text that
// reaches further is searched again from there.
bool TRegexEngine::SearchDecidedBefore(const char* s0, const char* decidedBefore) {
  if (s0 < decidedBefore && SearchSubject(s0) && groupStart[0] < decidedBefore)
    return true;
  ClearMatchRegisters();
  undecidedFrom = static_cast<int>(std::max(s0, decidedBefore) - inputBegin) + 1;
  return false;
}

// With a bound on the length of the matches, an attempt at p reads no char past p + bound, nor
// (for a multi-line "$" beside the paired separator) the one after it: the attempts that start
// early enough never read the view's end. The scans that skip positions keep this: a match that
// starts there lies wholly inside the view, its literals too.
bool TRegexEngine::SearchUnendedByBound(const char* s0) {
  const int32_t bound = activePlan->maxMatchLength;
  const int64_t decided = std::max<int64_t>(0, inputLength - int64_t{bound} - 1);
  return SearchDecidedBefore(s0, inputBegin + decided);
}

bool TRegexEngine::SearchFrom(const char* s0) {
  if (UsesAutomaton())
    return SearchByAutomaton(s0);
  return SearchByPlan(s0);
}

bool TRegexEngine::SearchByPlan(const char* s0) {
  // A failed attempt leaves every register as it found it (none), so the registers need no
  // clearing between candidate positions.
  if (activePlan->start == TStartStrategy::Anchored)
    return SearchAnchored(s0, inputEnd);
  if (activePlan->lineLiteralRuns)
    return SearchRunsWithLiteral(s0);
  if (activePlan->pivotRuns)
    return SearchPivotRuns(s0);
  return SearchCandidates(s0, inputEnd);
}

// Tries the candidate positions from `from` through `last` (at most the end position), leftmost
// first, skipping those where no match can begin, as the plan's start strategy says.
bool TRegexEngine::SearchCandidates(const char* from, const char* last) {
  switch (activePlan->start) {
  case TStartStrategy::Anchored:
    return SearchAnchored(from, last);
  case TStartStrategy::LineStarts:
    return SearchLineStarts(from, last);
  case TStartStrategy::LineEndRuns:
    return SearchLineEndRuns(from, last);
  case TStartStrategy::PrefixLiterals:
    return SearchPrefixLiterals(from, last);
  case TStartStrategy::ClassRuns:
    return SearchClassRuns(from, last);
  case TStartStrategy::FilteredStarts:
    return SearchFilteredStarts(from, last);
  case TStartStrategy::FirstCharHint:
    return SearchFirstCharHint(from, last);
  case TStartStrategy::FirstCharSet:
    return SearchFirstCharSet(from, last);
  }
  return false;
}

// The last position that a failed attempt at `failedAt` rules out: the end of the run of the
// pattern's leading repeat (RegexPrefilter.cpp), the end of the word when a match begins only
// at a word start (RegexWordStarts.cpp), or the position itself.
const char* TRegexEngine::AfterLeadingRun(const char* failedAt) {
  const regex_plan::TSearchPlan& plan = *activePlan;
  if (!plan.skipsPastFailures)
    return failedAt;
  const char* ruledOut = plan.wordStartsOnly ? LastOfWordRun(failedAt) : failedAt;
  if (plan.leadingRunOperand == nullptr)
    return ruledOut;
  return std::max(ruledOut, failedAt + backtracker.CountRun(plan.leadingRunOperand, failedAt,
                                                            kSimpleRepeatMax));
}

bool TRegexEngine::ExecNext() {
  if (groupStart[0] == nullptr || groupEnd[0] == nullptr) {
    RaiseError(reExecNextWithoutExec);
    return false;
  }
  int offset = static_cast<int>(groupEnd[0] - inputText) + 1;
  if (groupEnd[0] == groupStart[0])
    ++offset;
  return ExecPos(offset);
}

int TRegexEngine::MatchStart(int n) const {
  if (n < 0 || n >= kMaxGroups || inputText == nullptr || groupStart[n] == nullptr ||
      groupEnd[n] == nullptr)
    return -1;
  return static_cast<int>(groupStart[n] - inputText) + 1;
}

int TRegexEngine::MatchLen(int n) const {
  if (MatchStart(n) < 0)
    return -1;
  return groupEnd[n] > groupStart[n] ? static_cast<int>(groupEnd[n] - groupStart[n]) : 0;
}

std::string TRegexEngine::MatchText(int n) const {
  const int length = MatchLen(n);
  if (length <= 0)
    return std::string();
  return std::string(groupStart[n], static_cast<size_t>(length));
}
