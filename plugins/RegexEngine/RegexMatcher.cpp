// The backtracking matcher (TBacktracker, RegexMatcher.h): MatchAt runs one attempt; MatchPrim
// runs the compiled program from one node at scanPos and answers whether the rest of the whole
// program matches; RegRepeat counts a simple repeat.
//
// The matcher's rules are those of a recursive, continuation-passing interpreter: a branching
// node calls MatchPrim on what follows, returns true at once when that call does, and otherwise
// puts back what it changed and tries its next possibility. Here the recursion lives on an explicit
// stack on the heap (backtrackStack), so a long match never exhausts the machine stack:
//   - "make a recursive call" = push a frame recording what to put back and what to try next,
//     then go on forward with the node the call was made on;
//   - "the call returned false" = ResumeAfterFailure pops frames, undoing each, until one has
//     a possibility left, and forward matching resumes there;
//   - "the call returned true" = opEnd was reached: the match is complete, nothing is undone.
// Tests: tests/plugins/RegexEngine/RegexMatcherTest.cpp, RegexOracleTest.cpp,
// deep/DeepSubjectTest.cpp.
#include "RegexMatcher.h"
#include "RegexErrors.h"
#include "RegexProgram.h"

#include <algorithm>
#include <cstring>

namespace regex_matcher {

using namespace regex_program;
using regex_memo::TKeyLayout;
using regex_memo::TMemoNode;

namespace {

enum TFrameKind : uint8_t {
  // An alternation list: node is the alternative being tried, pos the position it started at.
  fkAlternatives,
  // Undo of opOpen+n / opClose+n: level is n, pos the register's old value (-1: none).
  fkRestoreGroupStart,
  fkRestoreGroupEnd,
  // Undo of opLoopEntry: level is the loop level, count the count it overwrote, pos its start.
  fkLoopEntry,
  // A loop end node started an iteration: level, count (the count before it), pos (where the
  // iteration began); flags kLeaveLeftToTry when leaving the loop is the fallback (greedy).
  fkLoopIterate,
  // A loop end node left its loop: level, count, pos; flags kIterationLeftToTry when one more
  // iteration is the fallback (lazy).
  fkLoopLeave,
  // A simple repeat: node is the repeat node, pos the start, count the count being tried and
  // limit the last count to try (min for the greedy forms, the counted maximum for the lazy).
  fkRepeat,
  // The failure memo's mark (RegexMemo.cpp): the recorded node of plan entry node was reached at
  // pos with the key of row count. Popping it means that MatchPrim(that node) returned false:
  // the state is recorded.
  fkMemoMark,
  // The floor of an unbounded run (MatchesUnbounded): reaching it means that the run failed.
  fkUnboundedFloor,
};

// What a step gives when the node failed here (nullptr would be a missing node).
const char kNoMatchMarker = 0;
const char* const kNoMatch = &kNoMatchMarker;

// Thrown inside an unbounded run that would take more frames than it may (or than the stack
// has): the run is given up, and never ends the search.
struct TUnboundedRunTooDeep {};

constexpr uint8_t kLeaveLeftToTry = 1;
constexpr uint8_t kIterationLeftToTry = 2;
constexpr uint8_t kGreedyRepeat = 4;

// What the char after a count of a simple repeat must be for a try there to be worth making.
// A try whose continuation fails at once, on that char, is skipped: it could change nothing.
struct TFollowTest {
  int literalChar = -1;           // the continuation is an opLiteral: its first char (NUL for
                                  // the empty literal, which matches only at the end)
  int otherChar = -1;             // the same char, or for an opLiteralNoCase its SwapCase
  const char* charNode = nullptr; // otherwise a single-char node it must match first
  // A repeat that may match nothing stands first («\s*» in «\w+\s*=»): its operand, which
  // passes a char too (never the end), and for an opLiteralNoCase operand its char's SwapCase.
  const char* optionalOperand = nullptr;
  char optionalOther = 0;
};

// The need of a literal, a single-char node, or a repeat of one that must match at least once.
// `swapped` is the program's SwapCase table; a subject char that is neither the opLiteralNoCase's
// first char nor its SwapCase fails that literal at once.
TFollowTest NeedOf(const char* first, const char* swapped) {
  if (first == nullptr)
    return {};
  if (IsSimpleRepeat(OpcodeOf(first)) && SimpleRepeatOf(first).min > 0)
    first = RepeatOperandOf(first);
  const uint8_t op = OpcodeOf(first);
  if (op == opLiteral || op == opLiteralNoCase) {
    const auto c = static_cast<unsigned char>(OperandOf(first)[0]);
    return {c, op == opLiteral ? c : static_cast<unsigned char>(swapped[c]), nullptr};
  }
  if (FactsOf(op).charTest != ctNone)
    return {-1, -1, first};
  return {};
}

// The continuation's first need, found past the group marks before it (PastGroupMarks: a group's
// close between a repeat and what follows it sets a register that its frame puts back when the
// try fails, so a try that the char refuses still changes nothing), and past one repeat that may
// match nothing: on a char that its operand does not take it counts 0 and goes on at once with
// what follows it, whose need then decides.
TFollowTest FollowTestOf(const char* next, const char* swapped) {
  const char* first = PastGroupMarks(next);
  if (first == nullptr || !IsSimpleRepeat(OpcodeOf(first)) || SimpleRepeatOf(first).min > 0)
    return NeedOf(first, swapped);
  const char* operand = RepeatOperandOf(first);
  TFollowTest test = NeedOf(PastGroupMarks(NextNodeOf(first)), swapped);
  if (IsBackRef(OpcodeOf(operand)) || (test.literalChar < 0 && test.charNode == nullptr))
    return {};
  test.optionalOperand = operand;
  if (OpcodeOf(operand) == opLiteralNoCase)
    test.optionalOther = swapped[static_cast<unsigned char>(OperandOf(operand)[0])];
  return test;
}

// Whether a repeat's single-char operand takes c, as RegRepeat counts it (never the end). For
// opAnyButSeparator the answer also depends on the chars around c: yes, except at the end, which
// only lets a count be tried that then fails.
bool OptionalOperandTakes(const TFollowTest& test, char c) {
  const char* operand = test.optionalOperand;
  if (FactsOf(OpcodeOf(operand)).charTest != ctNone)
    return OneCharNodeTakes(operand, c);
  if (OpcodeOf(operand) == opAnyButSeparator)
    return c != '\0';
  const char literal = OperandOf(operand)[0];
  return c != '\0' &&
         (c == literal || (OpcodeOf(operand) == opLiteralNoCase && c == test.optionalOther));
}

bool PassesFollowTest(const TFollowTest& test, char c) {
  if (test.optionalOperand != nullptr && OptionalOperandTakes(test, c))
    return true;
  if (test.literalChar >= 0)
    return static_cast<unsigned char>(c) == test.literalChar ||
           static_cast<unsigned char>(c) == test.otherChar;
  return test.charNode == nullptr || OneCharNodeTakes(test.charNode, c);
}

} // namespace

void TBacktracker::PushFrame(const TBacktrackFrame& frame) {
  if (unboundedRun && backtrackStack.size() >= unboundedFrameLimit) [[unlikely]]
    throw TUnboundedRunTooDeep{};
  // The stack grows block by block up to its cap (BacktrackStack.h); past it the search ends
  // with an error instead of the process being killed.
  if (!backtrackStack.Push(frame)) {
    if (unboundedRun)
      throw TUnboundedRunTooDeep{};
    RaiseError(reExecBacktrackStackExhausted);
  }
}

bool TBacktracker::MatchLiteral(const char* text) {
  // The first char decides most tries; the empty literal of a NUL escape compares its
  // terminator, so it matches only at the end. The subject's NUL stops a longer comparison.
  if (text[0] != scanPos[0])
    return false;
  if (text[0] == '\0')
    return true;
  size_t i = 1;
  for (; text[i] != '\0'; ++i)
    if (text[i] != scanPos[i])
      return false;
  scanPos += i;
  return true;
}

bool TBacktracker::MatchLiteralNoCase(const char* text) {
  // Walks like MatchLiteral; the subject's NUL ends the comparison even where SwapCase maps a
  // pattern char to NUL.
  size_t i = 0;
  do {
    const char s = scanPos[i];
    if (s != text[i] && (s == '\0' || s != SwapCase(text[i])))
      return false;
  } while (text[i] != '\0' && text[++i] != '\0');
  scanPos += i;
  return true;
}

bool TBacktracker::MatchBackRef(int group, bool noCase) {
  const char* from = groupStart[group];
  const char* to = groupEnd[group];
  if (from == nullptr || to == nullptr)
    return false;
  const char* s = scanPos;
  for (const char* g = from; g < to; ++g, ++s) {
    if (s >= inputEnd)
      return false;
    if (*s != *g && !(noCase && *s == SwapCase(*g)))
      return false;
  }
  scanPos = s;
  return true;
}

bool TBacktracker::AtLineStart() const {
  const char* p = scanPos;
  if (p == inputBegin)
    return true;
  const char prev = p[-1];
  if (Chars().pairedSeparatorSet && prev == Chars().pairedSeparatorSecond && p - 1 > inputBegin &&
      p[-2] == Chars().pairedSeparatorFirst)
    return true;
  if (!Chars().lineBreaks.Has(static_cast<unsigned char>(prev)))
    return false;
  return !(Chars().pairedSeparatorSet && prev == Chars().pairedSeparatorFirst &&
           *p == Chars().pairedSeparatorSecond);
}

bool TBacktracker::AtLineEnd() const {
  const char* p = scanPos;
  const char c = *p;
  if (c == '\0')
    return true;
  if (Chars().pairedSeparatorSet && c == Chars().pairedSeparatorFirst &&
      p[1] == Chars().pairedSeparatorSecond)
    return true;
  if (!Chars().lineBreaks.Has(static_cast<unsigned char>(c)))
    return false;
  return !(Chars().pairedSeparatorSet && c == Chars().pairedSeparatorSecond && p > inputBegin &&
           p[-1] == Chars().pairedSeparatorFirst);
}

bool TBacktracker::AtSeparator() const {
  return SeparatorAt(scanPos);
}

bool TBacktracker::SeparatorAt(const char* at) const {
  const char c = *at;
  if (c == '\0')
    return true;
  if (Chars().pairedSeparatorSet && c == Chars().pairedSeparatorFirst &&
      at[1] == Chars().pairedSeparatorSecond)
    return true;
  return Chars().lineBreaks.Has(static_cast<unsigned char>(c));
}

bool TBacktracker::AtWordBoundary() const {
  const bool prevWord =
      scanPos != inputBegin && Chars().wordChars.Has(static_cast<unsigned char>(scanPos[-1]));
  const bool curWord =
      *scanPos != '\0' && Chars().wordChars.Has(static_cast<unsigned char>(*scanPos));
  return prevWord != curWord;
}

int32_t TBacktracker::RegRepeat(const char* operand, int32_t max) {
  const uint8_t op = OpcodeOf(operand);
  const char* arg = OperandOf(operand);
  const TCharTest test = FactsOf(op).charTest;
  const int32_t lim = static_cast<int32_t>(std::min<int64_t>(max, inputEnd - scanPos));
  const char* s = scanPos;
  int32_t count = 0;
  if (test != ctNone) {
    count = CharTestRun(test, arg, s, lim);
  } else if (op == opLiteral) {
    while (count < lim && s[count] == arg[0])
      ++count;
  } else if (op == opLiteralNoCase) {
    // The other case is asked for once, and only when a char differs from the literal's.
    const char literal = arg[0];
    bool swapped = false;
    char other = literal;
    while (count < lim) {
      if (s[count] != literal) {
        if (!swapped) {
          other = SwapCase(literal);
          swapped = true;
        }
        if (s[count] != other)
          break;
      }
      ++count;
    }
  } else if (op == opAnyButSeparator) {
    count = AnyButSeparatorRun(s, lim);
  } else if (IsBackRef(op)) {
    return BackRefRepeat(static_cast<unsigned char>(arg[0]), FoldsCase(op), max);
  } else {
    RaiseError(reExecRegRepeatCalledInappropriately);
    return 0;
  }
  scanPos = s + count;
  return count;
}

// The chars from s before the first separator, at most lim. Only a char of separatorStarts can
// begin a separator, so the vector scan passes over the others and each char it stops at is
// asked whether it is one (a paired separator's first char alone is not).
int32_t TBacktracker::AnyButSeparatorRun(const char* s, int32_t lim) const {
  const char* end = s + lim;
  const char* p = s;
  if (!Chars().separatorStartsKnown) {
    while (p < end && !SeparatorAt(p))
      ++p;
    return static_cast<int32_t>(p - s);
  }
  for (;;) {
    const char* stop = byte_scan::FindFilteredStart(p, end, Chars().separatorStarts);
    if (stop == nullptr)
      return lim;
    if (SeparatorAt(stop))
      return static_cast<int32_t>(stop - s);
    p = stop + 1;
  }
}

// Whole repetitions of the group's text, compared as the back-reference node compares them.
int32_t TBacktracker::BackRefRepeat(int group, bool noCase, int32_t max) {
  if (groupStart[group] == nullptr || groupEnd[group] == nullptr)
    return 0;
  if (groupEnd[group] <= groupStart[group])
    return max; // an empty group text repeats without end: every count is the same place
  int32_t count = 0;
  while (count < max && MatchBackRef(group, noCase))
    ++count;
  return count;
}

namespace {

// The counts of a simple repeat that are worth a try lie between two bounds, and pass the follow
// test. Greedy searches down from `from`, lazy up; -1 when no count is left.
int32_t FindTryCount(const char* start, int32_t from, int32_t to, int32_t step,
                     const TFollowTest& follow, bool greedy) {
  if (greedy ? from < to : from > to)
    return -1;
  if (follow.literalChar < 0 && follow.charNode == nullptr)
    return from;
  if (step == 1 && follow.literalChar >= 0 && follow.optionalOperand == nullptr) {
    // The nearest place of either char: the highest for greedy, the lowest for lazy. The other
    // case is looked for only between the try and the first char's place, the one part where
    // it can be nearer, so a try reads no further than the place it finds.
    const char* low = start + (greedy ? to : from);
    size_t length = static_cast<size_t>(greedy ? from - to : to - from) + 1;
    const char* nearest = nullptr;
    for (const int c : {follow.literalChar, follow.otherChar}) {
      const auto* hit =
          static_cast<const char*>(greedy ? memrchr(low, c, length) : memchr(low, c, length));
      if (hit != nullptr) {
        nearest = hit;
        if (greedy) {
          length = static_cast<size_t>(low + length - (hit + 1));
          low = hit + 1;
        } else {
          length = static_cast<size_t>(hit - low);
        }
      }
      if (follow.otherChar == follow.literalChar)
        break;
    }
    return nearest == nullptr ? -1 : static_cast<int32_t>(nearest - start);
  }
  for (int32_t k = from; greedy ? k >= to : k <= to; k += greedy ? -1 : 1)
    if (PassesFollowTest(follow, start[static_cast<int64_t>(k) * step]))
      return k;
  return -1;
}

// The distance between two counts of a simple repeat: one char, or the group text of a
// back-reference (whose registers are as they were when the repeat counted).
int32_t RepeatStep(const char* operand, const char* const* groupStart,
                   const char* const* groupEnd) {
  const uint8_t op = OpcodeOf(operand);
  if (!IsBackRef(op))
    return 1;
  // A group whose end does not lie after its start (reopened in a later iteration, say) has an
  // empty text.
  const int group = static_cast<unsigned char>(OperandOf(operand)[0]);
  return static_cast<int32_t>(std::max<ptrdiff_t>(groupEnd[group] - groupStart[group], 0));
}

} // namespace

const char* TBacktracker::StartRepeat(const char* node, const char* next) {
  const TSimpleRepeat repeat = SimpleRepeatOf(node);
  const char* operand = repeat.operand;
  const int32_t min = repeat.min;
  const char* start = scanPos;
  // With the failure memo, a repeat that failed a few chars further on, or one char before,
  // leaves only the counts up to there to try (RepeatCountsLeft).
  const int32_t countsLeft = FailureMemoActive() ? RepeatCountsLeft(node, start) : -1;
  const int32_t count =
      RegRepeat(operand, countsLeft < 0 ? repeat.max : std::min(repeat.max, min + countsLeft));
  memoStepsLeft -= count;
  lastRunStart = start;
  lastRunEnd = start + count;
  if (count < min)
    return kNoMatch;
  const bool greedy = !repeat.lazy;
  const TFollowTest follow = FollowTestOf(next, Chars().swappedCase);
  const int32_t step = count == 0 ? 1 : RepeatStep(operand, groupStart, groupEnd);
  if (step == 0) {
    // A back-reference to an empty text: every count ends here, so one try decides.
    scanPos = start;
    return PassesFollowTest(follow, *start) ? next : kNoMatch;
  }
  const int32_t first = greedy ? count : min;
  const int32_t last = greedy ? min : count;
  const int32_t k = FindTryCount(start, first, last, step, follow, greedy);
  if (k < 0)
    return kNoMatch;
  // Stands for the tries of the counts after k: pushed only while one is left.
  if (k != last)
    PushFrame({fkRepeat, 0, static_cast<uint8_t>(greedy ? kGreedyRepeat : 0),
               static_cast<int32_t>(node - programBytes), static_cast<int32_t>(start - inputBegin),
               k, last});
  scanPos = start + static_cast<int64_t>(k) * step;
  return next;
}

const char* TBacktracker::ResumeRepeat(TBacktrackFrame& frame) {
  const char* node = programBytes + frame.node;
  const char* next = NextNodeOf(node);
  const char* start = inputBegin + frame.pos;
  const bool greedy = (frame.flags & kGreedyRepeat) != 0;
  const int32_t step = RepeatStep(RepeatOperandOf(node), groupStart, groupEnd);
  const int32_t from = greedy ? frame.count - 1 : frame.count + 1;
  const int32_t k =
      FindTryCount(start, from, frame.limit, step, FollowTestOf(next, Chars().swappedCase), greedy);
  if (k < 0)
    return kNoMatch;
  frame.count = k;
  scanPos = start + static_cast<int64_t>(k) * step;
  return next;
}

bool TBacktracker::BodyMatchedEmpty(const char* body) const {
  // A repeated complex operand is a capturing group or a node that always consumes a char
  // (RegexProgram.h), so a group's registers tell whether this iteration consumed anything:
  // opOpen+n set groupStart[n] where the iteration began, and scanPos is where it ended.
  const uint8_t op = OpcodeOf(body);
  return IsGroupOpen(op) && groupStart[op - opOpen] == scanPos;
}

const char* TBacktracker::EnterLoopEnd(const char* node, const char* next) {
  const int d = loopDepth;
  if (d <= 0) {
    RaiseError(reExecLoopWithoutEntry);
    return kNoMatch;
  }
  const int32_t c = loopCounter[d];
  const int32_t min = ReadInt32(node + kLoopMinOffset);
  const int32_t max = unboundedRun ? kUnboundedMax : ReadInt32(node + kLoopMaxOffset);
  const bool lazy = IsLazy(OpcodeOf(node));
  const char* body = LoopBodyOf(node);
  const TBacktrackFrame frame{0,
                              static_cast<uint8_t>(d),
                              0,
                              static_cast<int32_t>(node - programBytes),
                              static_cast<int32_t>(scanPos - inputBegin),
                              c,
                              0};
  // An iteration that consumed nothing ends the loop as if max had been reached, also when the
  // count is still below min: another iteration would only repeat it.
  const bool ended = c >= 1 && BodyMatchedEmpty(body);
  const bool mayIterate = !ended && c < max;
  if (mayIterate && (c < min || !lazy)) {
    // MatchPrim(body) with the count one higher; greedy falls back to leaving the loop.
    TBacktrackFrame iterate = frame;
    iterate.kind = fkLoopIterate;
    iterate.flags = (c >= min) ? kLeaveLeftToTry : 0;
    PushFrame(iterate);
    loopCounter[d] = c + 1;
    return body;
  }
  // MatchPrim(next) at the enclosing level; lazy falls back to one more iteration.
  TBacktrackFrame leave = frame;
  leave.kind = fkLoopLeave;
  leave.flags = mayIterate ? kIterationLeftToTry : 0;
  PushFrame(leave);
  loopDepth = d - 1;
  return next;
}

const char* TBacktracker::EnterLoopBack(const char* next) {
  // opJumpBack closes a greedy complex "*" (its target is the loop's first opAlternative) or
  // "+" (its target is the operand itself, and it stands right after the loop's alternative).
  if (next == nullptr || !IsAlternative(next)) {
    // "+": the iteration just matched ends at the alternation whose first choice is this node.
    // An empty one ends the loop: failing here makes that alternation take its exit.
    return next != nullptr && BodyMatchedEmpty(next) ? kNoMatch : next;
  }
  // "*": an empty iteration leaves the loop through its exit alternative at once, keeping the
  // group registers that the iteration set.
  if (BodyMatchedEmpty(next + kNodeHeaderSize))
    return NextNodeOf(next) + kNodeHeaderSize;
  return next;
}

// Whether the chain at `first` fails at once on char c, before it changes anything but group
// registers: the need of its first node past its group marks (a literal, a single-char node, or
// a repeat of one that must match once) refuses c. The repeats' follow test without its optional
// repeat, for the alternatives that ViableAlternative looks at; a corrupt chain (nullptr) has no
// need, and the matcher itself reports it.
bool TBacktracker::FailsAtOnce(const char* first, char c) const {
  return !PassesFollowTest(NeedOf(PastGroupMarks(first), Chars().swappedCase), c);
}

// The first alternative of a list, from `alternative` on, that can match here: one that fails at
// once on the current char would fail with no effect. Each one skipped is a failed path for the
// memo's budget, which would otherwise last longer the more failures are skipped, on the shapes
// whose time it is there to bound.
const char* TBacktracker::ViableAlternative(const char* alternative) {
  const char c = *scanPos;
  for (; IsAlternative(alternative); alternative = NextNodeOf(alternative)) {
    if (!FailsAtOnce(OperandOf(alternative), c))
      return alternative;
    --memoStepsLeft;
  }
  return nullptr;
}

// MatchPrim(each alternative of the list at `list`) in order, from this position.
const char* TBacktracker::EnterAlternatives(const char* list) {
  const char* alternative = ViableAlternative(list);
  if (alternative == nullptr)
    return kNoMatch;
  if (IsAlternative(NextNodeOf(alternative)))
    PushFrame({fkAlternatives, 0, 0, static_cast<int32_t>(alternative - programBytes),
               static_cast<int32_t>(scanPos - inputBegin), 0, 0});
  return OperandOf(alternative);
}

const char* TBacktracker::ResumeAfterFailure() {
  const char* bytes = programBytes;
  while (TBacktrackFrame* top = backtrackStack.Top()) {
    TBacktrackFrame& frame = *top;
    switch (frame.kind) {
    case fkAlternatives: {
      // The alternative at frame.node failed: put scanPos back and try the next one, which
      // stays pending only while another alternative follows it.
      scanPos = inputBegin + frame.pos;
      const char* alternative = ViableAlternative(NextNodeOf(bytes + frame.node));
      if (alternative == nullptr)
        break;
      if (IsAlternative(NextNodeOf(alternative)))
        frame.node = static_cast<int32_t>(alternative - bytes);
      else
        backtrackStack.pop_back();
      return alternative + kNodeHeaderSize;
    }
    case fkRestoreGroupStart:
      groupStart[frame.level] = frame.pos < 0 ? nullptr : inputBegin + frame.pos;
      break;
    case fkRestoreGroupEnd:
      groupEnd[frame.level] = frame.pos < 0 ? nullptr : inputBegin + frame.pos;
      break;
    case fkLoopEntry:
      // The level's earlier count comes back too, so a retry inside an earlier loop at this
      // level finds the count that loop had.
      loopDepth = frame.level - 1;
      loopCounter[frame.level] = frame.count;
      scanPos = inputBegin + frame.pos;
      break;
    case fkLoopIterate: {
      const int d = frame.level;
      loopCounter[d] = frame.count;
      scanPos = inputBegin + frame.pos;
      loopDepth = d;
      if (frame.flags & kLeaveLeftToTry) {
        frame.kind = fkLoopLeave;
        frame.flags = 0;
        loopDepth = d - 1;
        return NextNodeOf(bytes + frame.node);
      }
      break;
    }
    case fkLoopLeave: {
      const int d = frame.level;
      scanPos = inputBegin + frame.pos;
      loopDepth = d;
      if (frame.flags & kIterationLeftToTry) {
        frame.kind = fkLoopIterate;
        frame.flags = 0;
        loopCounter[d] = frame.count + 1;
        return LoopBodyOf(bytes + frame.node);
      }
      break;
    }
    case fkRepeat:
      if (const char* resume = ResumeRepeat(frame); resume != kNoMatch)
        return resume;
      break;
    case fkMemoMark:
      RecordFailure(memoPlan.nodes[static_cast<size_t>(frame.node)], frame.count, frame.pos);
      break;
    case fkUnboundedFloor:
      return kNoMatch; // the floor stays for MatchesUnbounded to take
    }
    backtrackStack.pop_back();
  }
  return kNoMatch;
}

// After an error that RaiseError let pass (a derived class may) no try is left: the match fails.
const char* TBacktracker::AbandonMatch() {
  backtrackStack.clear();
  return kNoMatch;
}

// opLoopEntry: MatchPrim(next) one loop level deeper, the level's count starting at 0.
const char* TBacktracker::EnterLoop(const char* next) {
  const int d = loopDepth + 1;
  if (d > kMaxLoopDepth) {
    RaiseError(reExecLoopStackExceeded);
    return AbandonMatch();
  }
  PushFrame({fkLoopEntry, static_cast<uint8_t>(d), 0, 0, static_cast<int32_t>(scanPos - inputBegin),
             loopCounter[d], 0});
  loopDepth = d;
  loopCounter[d] = 0;
  return next;
}

// opOpen+n and opClose+n: MatchPrim(next) with the register set; on failure the old value comes
// back.
const char* TBacktracker::SetGroupRegister(uint8_t op, const char* next) {
  const bool open = IsGroupOpen(op);
  const int n = open ? op - opOpen : op - opClose;
  const char*& reg = open ? groupStart[n] : groupEnd[n];
  PushFrame({static_cast<uint8_t>(open ? fkRestoreGroupStart : fkRestoreGroupEnd),
             static_cast<uint8_t>(n), 0, 0,
             reg == nullptr ? -1 : static_cast<int32_t>(reg - inputBegin), 0, 0});
  reg = scanPos;
  return next;
}

// The step of one node at scanPos: the node that matching goes on with (next, when the node only
// tests and moves), or kNoMatch when the node fails here. A branching node pushes the frames of
// the tries it leaves for later. The one-char nodes need no case: their char test tells.
inline const char* TBacktracker::StepFrom(const char* node, const char* next) {
  const uint8_t op = OpcodeOf(node);
  const char* arg = OperandOf(node);
  switch (op) {
  case opInputStart:
    return scanPos == inputBegin && inputStartsSubject ? next : kNoMatch;
  case opInputEnd:
    return *scanPos == '\0' ? next : kNoMatch;
  case opLiteral:
    return MatchLiteral(arg) ? next : kNoMatch;
  case opLiteralNoCase:
    return MatchLiteralNoCase(arg) ? next : kNoMatch;
  case opBackRef:
  case opBackRefNoCase:
    return MatchBackRef(static_cast<unsigned char>(arg[0]), FoldsCase(op)) ? next : kNoMatch;
  case opLineStart:
    return AtLineStart() ? next : kNoMatch;
  case opLineEnd:
    return AtLineEnd() ? next : kNoMatch;
  case opAnyButSeparator:
    if (AtSeparator())
      return kNoMatch;
    ++scanPos;
    return next;
  case opWordBoundary:
    return AtWordBoundary() ? next : kNoMatch;
  case opNotWordBoundary:
    return AtWordBoundary() ? kNoMatch : next;
  case opEmpty:
  case opComment:
    return next;
  case opJumpBack:
    return EnterLoopBack(next);
  case opAlternative:
    // A lone alternative offers no choice and goes on into its own chain.
    return IsAlternative(next) ? EnterAlternatives(node) : arg;
  case opStar:
  case opPlus:
  case opBraces:
  case opStarLazy:
  case opPlusLazy:
  case opBracesLazy:
    return StartRepeat(node, next);
  case opLoopEntry:
    return EnterLoop(next);
  case opLoop:
  case opLoopLazy:
    return EnterLoopEnd(node, next);
  default:
    if (FactsOf(op).charTest != ctNone) {
      if (!OneCharNodeTakes(node, *scanPos))
        return kNoMatch;
      ++scanPos;
      return next;
    }
    if (IsGroupOpen(op) || IsGroupClose(op))
      return SetGroupRegister(op, next);
    RaiseError(reExecMatchPrimMemoryCorruption);
    return AbandonMatch();
  }
}

// At a node that the failure memo records: cut when the state is known to fail, otherwise
// the mark that records it when everything after it has failed. Under bounded loops the
// unbounded run's outcome is asked first. Inside an unbounded run, a state from which an earlier
// run matched ends this one as matched: it would only walk the same path to the same end again,
// which on a subject that matches far on is a walk over the subject from every state.
TBacktracker::TMemoPass TBacktracker::PassMemo(const char* node) {
  const TMemoNode* memo = MemoNodeAt(node);
  if (memo == nullptr)
    return mpGoOn;
  const auto pos = static_cast<int32_t>(scanPos - inputBegin);
  const TKeyLayout& layout = LayoutNow(*memo);
  const int32_t row = layout.firstRow < 0 ? -1 : MemoRow(*memo, layout, false);
  if (row >= 0 && FailuresNow().Has(row, pos))
    return mpFails;
  if (unboundedRun) {
    if (row >= 0 && unboundedMatched.Has(row, pos))
      return mpMatches;
  } else if (memo->bounded && unboundedFailed.Active() && FailsUnbounded(node, *memo, pos)) {
    return mpFails;
  }
  if (row < 0)
    return mpGoOn;
  // Stands for the call MatchPrim(node): popped when it returns false.
  PushFrame({fkMemoMark, 0, 0, static_cast<int32_t>(memo - memoPlan.nodes.data()), pos, row, 0});
  return mpGoOn;
}

// Whether the rest of the program fails from this state with no loop stopped by its upper
// bound: looked up, or found by an unbounded run from here.
bool TBacktracker::FailsUnbounded(const char* node, const TMemoNode& memo, int32_t pos) {
  const int32_t row = MemoRow(memo, memo.unbounded, false);
  if (unboundedFailed.Has(row, pos))
    return true;
  if (unboundedMatched.Has(row, pos))
    return false;
  return !MatchesUnbounded(node);
}

// Runs the rest of the program from `node` with every loop's upper bound dropped, on the stack
// above a floor frame, with the marks of the unbounded layout; then puts the matcher's state
// back as it was. Its failures are recorded as its marks are popped; when it matched, every
// mark still on the stack stands for a state that matched. A run that would take too many
// frames is given up for the subject and counts as a match (which tells nothing). Only an
// error that RaiseError let pass leaves no floor: the attempt is then over, and false is given
// with no state recorded.
bool TBacktracker::MatchesUnbounded(const char* node) {
  const char* savedScanPos = scanPos;
  const int32_t savedLoopDepth = loopDepth;
  int32_t savedCounters[kMaxLoopDepth + 1];
  const char* savedStarts[kMaxGroups];
  const char* savedEnds[kMaxGroups];
  std::copy(std::begin(loopCounter), std::end(loopCounter), savedCounters);
  std::copy(std::begin(groupStart), std::end(groupStart), savedStarts);
  std::copy(std::begin(groupEnd), std::end(groupEnd), savedEnds);
  PushFrame({fkUnboundedFloor, 0, 0, 0, 0, 0, 0});
  unboundedFrameLimit =
      backtrackStack.size() +
      std::max(regex_memo::kMinUnboundedRunFrames,
               regex_memo::kUnboundedRunFramesPerChar * (static_cast<size_t>(inputLength) + 1));
  unboundedRun = true;
  bool matched = true;
  bool givenUp = false;
  try {
    matched = RunMatcher<true>(node);
  } catch (const TUnboundedRunTooDeep&) {
    givenUp = true;
  } catch (...) {
    unboundedRun = false;
    throw;
  }
  unboundedRun = false;
  if (givenUp)
    GiveUpUnboundedRuns();
  for (TBacktrackFrame* top; (top = backtrackStack.Top()) != nullptr; backtrackStack.pop_back()) {
    if (top->kind == fkUnboundedFloor)
      break;
    if (!givenUp && top->kind == fkMemoMark)
      unboundedMatched.Set(top->count, top->pos);
  }
  if (backtrackStack.Top() == nullptr)
    return false;
  backtrackStack.pop_back();
  scanPos = savedScanPos;
  loopDepth = savedLoopDepth;
  std::copy(std::begin(savedCounters), std::end(savedCounters), loopCounter);
  std::copy(std::begin(savedStarts), std::end(savedStarts), groupStart);
  std::copy(std::begin(savedEnds), std::end(savedEnds), groupEnd);
  return matched || givenUp;
}

// What matching goes on with after a failure, kNoMatch when no try is left. A failed attempt
// mostly ends on an empty stack: that is told apart before the frame walk.
inline const char* TBacktracker::Backtrack() {
  return backtrackStack.empty() ? kNoMatch : ResumeAfterFailure();
}

// The count starts anew before the hook runs, so a hook that raises leaves it valid. Raising
// leaves the stack and the memo's marks as they stand: the next search's BeginSearch empties the
// stack, and a state is recorded as failing only when its mark is popped, so an interrupted
// search records nothing false.
void TBacktracker::ReportProgress() {
  progressStepsLeft = kProgressSteps;
  if (progressHook)
    progressHook();
}

// The main loop, in two builds: kMemo passes every node through the failure memo; the plain one
// counts the failed paths (and, in StartRepeat, the chars a repeat counted) against the memo's
// budget, the one cost of the memo on an ordinary search, and switches to the memo's build, on
// the same stack, once a search has spent it and made the table. Every step counts down to the
// progress hook's next call, across attempts and searches, so a long search calls it at a steady
// pace without reading a clock.
template <bool kMemo>
inline bool TBacktracker::RunMatcher(const char* node) {
  for (;;) {
    if (--progressStepsLeft == 0) [[unlikely]]
      ReportProgress();
    if (node == nullptr) {
      RaiseError(reExecMatchPrimCorruptedPointers);
      AbandonMatch();
      return false;
    }
    if constexpr (kMemo) {
      const TMemoPass pass = PassMemo(node);
      if (pass == mpMatches)
        return true; // only an unbounded run is told so: it asks for the outcome alone
      if (pass == mpFails) {
        node = Backtrack();
        if (node == kNoMatch)
          return false;
        continue;
      }
    }
    if (OpcodeOf(node) == opEnd)
      return true;
    node = StepFrom(node, NextNodeOf(node));
    if (node == kNoMatch) {
      if constexpr (kMemo) {
        node = Backtrack();
        if (node == kNoMatch)
          return false;
      } else {
        const bool memoMade = --memoStepsLeft < 0 && MemoBudgetSpent() && ActivateMemo();
        node = Backtrack();
        if (node == kNoMatch)
          return false;
        if (memoMade) [[unlikely]]
          return RunMatcher<true>(node);
      }
    }
  }
}

// The stack is empty when an attempt begins: BeginSearch empties it, and a failed attempt has
// popped every frame.
bool TBacktracker::MatchPrim(const char* node) {
  if (FailureMemoActive()) [[unlikely]]
    return RunMatcher<true>(node);
  return RunMatcher<false>(node);
}

void TBacktracker::SetProgram(const TCompiledProgram* compiled) {
  ForgetFailures(true);
  lastCountedRun = {};
  program = compiled;
  programBytes = compiled == nullptr ? nullptr : compiled->Bytes();
  chars = compiled == nullptr ? nullptr : &compiled->chars;
  // A register the new program never sets must not keep a place from the last one's match: a
  // back-reference to a group that the pattern lacks reads it.
  ClearGroupRegisters(kMaxGroups);
}

void TBacktracker::SetSubject(const char* begin, int32_t length, bool startsSubject) {
  ForgetFailures(false);
  lastCountedRun = {};
  inputBegin = begin;
  inputEnd = begin == nullptr ? nullptr : begin + length;
  inputLength = length;
  inputStartsSubject = startsSubject;
  SetMemoBudget();
}

// A search that asks for the run at every place of one long run (each failed start of a
// leading repeat, say) would count to its end from each: the run last counted to its stop is
// kept, and a count from within it is read off. That holds for an operand that takes a char by
// the char alone (a one-char test or a literal char); the others are counted afresh.
int32_t TBacktracker::CountRun(const char* operand, const char* at, int32_t max) {
  if (operand == lastCountedRun.operand && at >= lastCountedRun.start && at <= lastCountedRun.stop)
    return static_cast<int32_t>(std::min<int64_t>(max, lastCountedRun.stop - at));
  scanPos = at;
  const int32_t count = RegRepeat(operand, max);
  if (count < max && TakesByCharAlone(operand))
    lastCountedRun = {operand, at, at + count};
  return count;
}

bool TBacktracker::TakesByCharAlone(const char* operand) {
  const uint8_t op = OpcodeOf(operand);
  return FactsOf(op).charTest != ctNone || op == opLiteral || op == opLiteralNoCase;
}

} // namespace regex_matcher
