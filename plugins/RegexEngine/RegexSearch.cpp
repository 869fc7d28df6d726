// The search driver: compiles on demand (EnsureProgram), holds the subject (InputString), finds
// the leftmost match at or after a position (ExecPos) and keeps the match registers.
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

void TRegexEngine::SetInputView(const char* text, size_t length, TViewStart viewStart) {
  if (text == nullptr || text[length] != '\0')
    throw std::invalid_argument("TRegexEngine: a subject view must be followed by a NUL");
  const void* firstNul = std::memchr(text, '\0', length);
  const size_t subjectLength =
      firstNul == nullptr ? length : static_cast<size_t>(static_cast<const char*>(firstNul) - text);
  if (!AcceptInputLength(subjectLength))
    return;
  UseInput(text, static_cast<int32_t>(subjectLength), viewStart == TViewStart::SubjectStart);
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

void TRegexEngine::UseInput(const char* text, int32_t length, bool startsSubject) {
  requiredScanFrom = nullptr;
  requiredFoundAt = nullptr;
  inputText = text;
  inputLength = length;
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
  return EnsureProgram() && matchesWithinLines;
}

bool TRegexEngine::TryMatchAt(const char* position) {
  if (extraPrefilters && backRefDistance > 0 && !RepeatsItsFirstChar(position))
    return false;
  if (extraPrefilters && wordStartsOnly && !AtWordStart(position))
    return false;
  if (extraPrefilters && repeatedRunCheck && !RepeatsItsRun(position))
    return false;
  // A match from here holds the required literal at or after its lead; with none there, this
  // start fails at once, and so does every later one, at the cost of the kept place's test.
  if (extraPrefilters && !RequiredLiteralAhead(position))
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

// Whether the char at `position` stands again backRefDistance chars on, as a match that begins
// there needs (DeriveBackRefCheck).
bool TRegexEngine::RepeatsItsFirstChar(const char* position) const {
  if (inputEnd - position < 2 * static_cast<ptrdiff_t>(backRefDistance))
    return false;
  const char first = position[0];
  const char again = position[backRefDistance];
  return again == first || (backRefFolds && again == SwapCase(first));
}

const char* TRegexEngine::FindMustContain(const char* from) const {
  return literal_scan::FindLiteral(from, inputEnd, mustContain,
                                   static_cast<size_t>(mustContainLength), mustContainRarest);
}

// Whether one of the required literals stands at or after its lead from `start`: a match that
// begins at `start` holds it there. The place found is kept, so the attempts of a search and the
// searches of a find-all, whose starts only move forwards, scan the subject for them once in all;
// a literal that folds case is compared through SwapCase, as the matcher compares it.
bool TRegexEngine::RequiredLiteralAhead(const char* start) {
  if (!requiredChecked)
    return true;
  const char* from = start + std::min<ptrdiff_t>(requiredLiteralLead, inputEnd - start);
  if (requiredScanFrom != nullptr && from >= requiredScanFrom &&
      (requiredFoundAt == nullptr || requiredFoundAt >= from))
    return requiredFoundAt != nullptr;
  requiredScanFrom = from;
  requiredFoundAt = requiredFinder.Find(from, inputEnd, inputEnd);
  return requiredFoundAt != nullptr;
}

const char* TRegexEngine::FindLineLiteral(const char* from) const {
  return lineLiteralFinder.Find(from, inputEnd, inputEnd);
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
  if (mustContain != nullptr && FindMustContain(s0) == nullptr)
    return false;
  if (extraPrefilters && !RequiredLiteralAhead(s0))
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

bool TRegexEngine::SearchFrom(const char* s0) {
  // A failed attempt leaves every register as it found it (none), so the registers need no
  // clearing between candidate positions.
  if (PlannedStart() == TStartStrategy::Anchored)
    return TryMatchAt(s0);
  if (PlansLineLiteralRuns())
    return SearchRunsWithLiteral(s0);
  if (PlansPivotRuns())
    return SearchPivotRuns(s0);
  return SearchCandidates(s0, inputEnd);
}

// Tries the candidate positions from `from` through `last` (at most the end position), leftmost
// first, skipping those where no match can begin, as the plan's start strategy says.
bool TRegexEngine::SearchCandidates(const char* from, const char* last) {
  switch (PlannedStart()) {
  case TStartStrategy::Anchored:
    return from <= last && TryMatchAt(from);
  case TStartStrategy::LineStarts:
    return SearchLineStarts(from, last);
  case TStartStrategy::LineEndRuns:
    return SearchLineEndRuns(from, last);
  case TStartStrategy::PrefixLiterals:
    return SearchPrefixLiterals(from, last);
  case TStartStrategy::ClassRuns:
    return SearchClassRuns(from, last);
  case TStartStrategy::WordStarts:
    return SearchWordStarts(from, last);
  case TStartStrategy::FilteredStarts:
    return SearchFilteredStarts(from, last);
  case TStartStrategy::FirstChars:
    return SearchFirstChars(from, last);
  case TStartStrategy::FirstCharSet:
    break;
  }
  for (const char* p = from; p <= last; ++p) {
    if (!firstCharSet.Has(static_cast<unsigned char>(*p)))
      continue;
    if (TryMatchAt(p))
      return true;
    p = AfterLeadingRun(p);
  }
  return false;
}

// Candidates are the places of firstCharHint, or of the few firstChars: the next place of each
// char is found with memchr and kept until the search passes it, so each char's scan reads the
// text once. None of the chars is NUL, so the end position is never a candidate here.
bool TRegexEngine::SearchFirstChars(const char* from, const char* last) {
  const char hint[1] = {firstCharHint};
  const char* chars = firstCharHint != 0 ? hint : firstChars;
  const int count = firstCharHint != 0 ? 1 : firstCharCount;
  const char* next[kMaxFirstChars] = {};
  for (const char* p = from; p <= last; ++p) {
    const char* candidate = nullptr;
    for (int i = 0; i < count; ++i) {
      if (next[i] == nullptr || (next[i] <= last && next[i] < p)) {
        const void* hit = std::memchr(p, chars[i], static_cast<size_t>(last - p) + 1);
        next[i] = hit == nullptr ? last + 1 : static_cast<const char*>(hit);
      }
      if (candidate == nullptr || next[i] < candidate)
        candidate = next[i];
    }
    if (candidate > last)
      return false;
    p = candidate;
    if (TryMatchAt(p))
      return true;
    p = AfterLeadingRun(p);
  }
  return false;
}

// The last position that a failed attempt at `failedAt` rules out: the end of the run of the
// pattern's leading repeat (RegexPrefilter.cpp), the end of the word when a match begins only
// at a word start (RegexWordStarts.cpp), or the position itself.
const char* TRegexEngine::AfterLeadingRun(const char* failedAt) {
  if (!extraPrefilters)
    return failedAt;
  const char* ruledOut = wordStartsOnly ? LastOfWordRun(failedAt) : failedAt;
  if (leadingRunOperand == nullptr)
    return ruledOut;
  return std::max(ruledOut,
                  failedAt + backtracker.CountRun(leadingRunOperand, failedAt, kSimpleRepeatMax));
}

// The pattern begins with a multi-line "^": only the subject's start and the positions right
// after a line-start char (lineStartChars) can begin a match. The next place of each of those
// chars before `last` is kept until the search passes it (`last` when there is none), so each
// char's scan reads the text once, also where the other char breaks every line.
bool TRegexEngine::SearchLineStarts(const char* from, const char* last) {
  const char* next[2] = {nullptr, nullptr};
  for (const char* p = from; p <= last;) {
    const bool atLineStart =
        p == inputBegin ||
        std::memchr(lineStartChars, p[-1], static_cast<size_t>(lineStartCharCount)) != nullptr;
    if (atLineStart && firstCharSet.Has(static_cast<unsigned char>(*p)) && TryMatchAt(p))
      return true;
    const char* nextBreak = last;
    for (int i = 0; i < lineStartCharCount; ++i) {
      if (next[i] == nullptr || next[i] < p) {
        const void* hit = std::memchr(p, lineStartChars[i], static_cast<size_t>(last - p));
        next[i] = hit == nullptr ? last : static_cast<const char*>(hit);
      }
      nextBreak = std::min(nextBreak, next[i]);
    }
    if (nextBreak == last)
      return false;
    p = nextBreak + 1;
  }
  return false;
}

// The program never consumes a line break and every match holds one of the line literals: a
// match starting at P lies in P's run of chars between line breaks and holds an occurrence of one
// at or after P in that run. So only the positions from a run's start up to an occurrence are
// tried; when the chars a match takes before the literal are known, a run ends at any other char
// too.
bool TRegexEngine::SearchRunsWithLiteral(const char* s0) {
  for (const char* p = s0; p < inputEnd;) {
    const char* occurrence = FindLineLiteral(p);
    if (occurrence == nullptr)
      return false;
    const char* runStart = LineRunStart(p, occurrence);
    if (SearchCandidates(runStart, occurrence))
      return true;
    p = occurrence + 1;
  }
  return false;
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
