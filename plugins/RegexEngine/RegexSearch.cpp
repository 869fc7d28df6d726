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
  UseInput(inputCopy.get(), length);
}

void TRegexEngine::SetInputView(const char* text, size_t length, TViewStart viewStart) {
  if (text == nullptr || text[length] != '\0')
    throw std::invalid_argument("TRegexEngine: a subject view must be followed by a NUL");
  const void* firstNul = std::memchr(text, '\0', length);
  const size_t subjectLength =
      firstNul == nullptr ? length : static_cast<size_t>(static_cast<const char*>(firstNul) - text);
  if (!AcceptInputLength(subjectLength))
    return;
  UseInput(text, static_cast<int32_t>(subjectLength));
  inputStartsSubject = viewStart == TViewStart::SubjectStart;
}

// Every new subject clears the registers and the failures recorded on the last one. Positions
// are ints: a longer subject is refused whole rather than cut short, and leaves none.
bool TRegexEngine::AcceptInputLength(size_t length) {
  ClearMatchRegisters();
  ForgetFailures(false);
  inputText = nullptr;
  inputLength = 0;
  if (length <= static_cast<size_t>(kMaxInputLength))
    return true;
  inputCopy.reset();
  inputCapacity = 0;
  RaiseError(reExecInputStringTooLong);
  return false;
}

void TRegexEngine::UseInput(const char* text, int32_t length) {
  requiredScanFrom = nullptr;
  requiredFoundAt = nullptr;
  inputText = text;
  inputLength = length;
  inputStartsSubject = true;
  SetMemoBudget();
}

// The steps a search may take before it makes the memo's table hold for a subject and threshold,
// so a search only copies them.
void TRegexEngine::SetMemoBudget() {
  memoBudget = memoThreshold >= 0
                   ? memoThreshold
                   : regex_memo::kBudgetPerChar * (inputLength + 1) + regex_memo::kBudgetBase;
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

void TRegexEngine::BuildCharSettingSets() {
  lineBreakSet.Clear();
  for (const char c : lineBreakChars)
    lineBreakSet.Add(static_cast<unsigned char>(c));
  wordCharSet.Clear();
  for (const char c : wordCharacters)
    if (c != '\0')
      wordCharSet.Add(static_cast<unsigned char>(c));
  for (int c = 0; c < 256; ++c)
    swappedCase[c] = swapCase(swapCaseContext, static_cast<char>(c));
  TRegexCharSet separatorStartSet = lineBreakSet;
  separatorStartSet.Add(0);
  if (pairedSeparatorSet)
    separatorStartSet.Add(static_cast<unsigned char>(pairedSeparatorFirst));
  separatorStarts = {};
  separatorStarts.count = 1;
  separatorStartsKnown =
      byte_class_scan::MakeByteClass(separatorStartSet.bits, separatorStarts.classes[0]);
}

bool TRegexEngine::EnsureProgram() {
  if (modifierFlags != programModifiers)
    DiscardProgram();
  if (!compiledProgram) {
    // Assigning LineBreakChars, WordCharacters or SwapCase discards the program, so the sets
    // and the table built here hold for every search until the next compile.
    BuildCharSettingSets();
    CompileExpression();
  }
  if (!compiledProgram)
    return false;
  if (static_cast<uint8_t>(compiledProgram[0]) != kProgramSignature) {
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
  scanPos = position;
  if (!MatchPrim(compiledProgram.get() + 1))
    return false;
  groupStart[0] = position;
  groupEnd[0] = scanPos;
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

// Whether the required literal stands at or after `from`: a match that begins there holds it
// there. The place found is kept, so the searches of a find-all, whose starts only move
// forwards, scan the subject for it once in all; a literal that folds case is compared through
// SwapCase, as the matcher compares it.
bool TRegexEngine::RequiredLiteralAhead(const char* from) {
  if (requiredLiteral == nullptr)
    return true;
  if (requiredScanFrom != nullptr && from >= requiredScanFrom &&
      (requiredFoundAt == nullptr || requiredFoundAt >= from))
    return requiredFoundAt != nullptr;
  const auto length = static_cast<size_t>(requiredLiteralLength);
  requiredScanFrom = from;
  requiredFoundAt =
      requiredLiteralFolds
          ? literal_scan::FindLiteralFolded(
                from, inputEnd, requiredLiteral, length,
                literal_scan::RarestFoldedByteIndex(requiredLiteral, length, swappedCase),
                swappedCase)
          : literal_scan::FindLiteral(from, inputEnd, requiredLiteral, length,
                                      literal_scan::RarestByteIndex(requiredLiteral, length));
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
  if (extraPrefilters &&
      !RequiredLiteralAhead(s0 + std::min<ptrdiff_t>(requiredLiteralLead, inputEnd - s0)))
    return false;
  loopDepth = 0;
  // A search that ended in an error or a match may have left frames; every attempt begins on
  // an empty stack.
  backtrackStack.clear();
  // The failure memo is made once this search has failed more often than an ordinary one can;
  // a table made by an earlier search on this subject stays in use.
  memoStepsLeft = failureTable.Active() ? INT64_MAX : memoBudget;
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
  scanPos = failedAt;
  return std::max(ruledOut, failedAt + RegRepeat(leadingRunOperand, kSimpleRepeatMax));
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

std::string TRegexEngine::MatchText(int n) const {
  if (MatchStart(n) < 0 || groupEnd[n] <= groupStart[n])
    return std::string();
  return std::string(groupStart[n], static_cast<size_t>(groupEnd[n] - groupStart[n]));
}
