// TReferenceMatcher: the engine's matcher written as a plain recursive MatchPrim over the compiled
// program, and a search loop that tries every position from the offset to the end of the subject.
// Entry points: ExecPos, ExecNext. Exercised by RegexOracleTest and RegexMatcherTest.
#include "support/ReferenceMatcher.h"

#include "RegexProgram.h"

#include <algorithm>
#include <cstring>
#include <string_view>

using namespace regex_program;

namespace {

// The reference states the opcodes' rules on its own rather than reading the engine's table of
// opcode facts, so that a wrong fact there shows as a difference here.
constexpr int32_t kRepeatMax = 2147483647; // max of the simple "*" and "+" repeats

bool IsRepeatOpcode(uint8_t op) {
  return op == opStar || op == opPlus || op == opBraces || op == opStarLazy || op == opPlusLazy ||
         op == opBracesLazy;
}

// MatchSimpleRepeat uses this to choose the order in which it tries the counts, from the smallest
// up or from the largest down.
bool IsLazyRepeat(uint8_t op) {
  return op == opStarLazy || op == opPlusLazy || op == opBracesLazy;
}

// Size in bytes of the node at node, operand included; 0 for an opcode outside the table.
int NodeSize(const char* node) {
  const uint8_t op = OpcodeOf(node);
  if (IsGroupOpen(op) || IsGroupClose(op))
    return kNodeHeaderSize;
  switch (op) {
  case opLiteral:
  case opLiteralNoCase: {
    // The empty literal of a NUL escape still stores its char: a NUL, then the terminator.
    const int length = static_cast<int>(std::strlen(OperandOf(node)));
    // For "ab" this is the header plus 3 bytes, for the empty literal the header plus 2.
    return kNodeHeaderSize + std::max(length, 1) + 1;
  }
  case opStar:
  case opPlus:
  case opStarLazy:
  case opPlusLazy:
  case opBraces:
  case opBracesLazy: {
    const char* operand = RepeatOperandOf(node);
    // The repeated node is stored inside the repeat, so the size runs from the repeat's own start
    // to the end of its operand. A 0 for an unknown operand is passed up rather than hidden in a
    // sum.
    const int operandSize = NodeSize(operand);
    return operandSize == 0 ? 0 : static_cast<int>(operand - node) + operandSize;
  }
  case opLoop:
  case opLoopLazy:
    return kNodeHeaderSize + kLoopOperandSize;
  case opAnyOfTiny:
  case opNoneOfTiny:
    return kNodeHeaderSize + kTinySetSize;
  case opAnyOfSet:
    return kNodeHeaderSize + kCharSetSize;
  case opBackRef:
  case opBackRefNoCase:
    return kNodeHeaderSize + 1;
  // These nodes carry no operand. What follows an alternative or a loop entry in the program is
  // made of nodes of their own, which the walk in FindJumpTargets visits in turn.
  case opEnd:
  case opInputStart:
  case opInputEnd:
  case opAnyChar:
  case opAlternative:
  case opJumpBack:
  case opEmpty:
  case opDigit:
  case opNotDigit:
  case opComment:
  case opLoopEntry:
  case opLineStart:
  case opLineEnd:
  case opAnyButSeparator:
  case opWordBoundary:
  case opNotWordBoundary:
    return kNodeHeaderSize;
  default:
    return 0;
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool CharSetHas(const char* set, char c) {
  const auto u = static_cast<unsigned char>(c);
  // One bit per char: 'a' is 97, so it is bit 1 of byte 12. The unsigned cast keeps the index in
  // range for chars from 0x80 up.
  return (static_cast<unsigned char>(set[u >> 3]) >> (u & 7)) & 1;
}

bool TinySetHas(const char* set, char c) {
  return c == set[0] || c == set[1] || c == set[2];
}

} // namespace

TReferenceMatcher::TReferenceMatcher(const TRegexEngine& engine)
    : program(engine.CompiledProgram()), wordCharacters(engine.WordCharacters()) {
  // This has to come before FindJumpTargets, which takes byte 0 for the signature and starts
  // reading nodes at byte 1.
  if (program.empty() || static_cast<uint8_t>(program[0]) != kProgramSignature)
    Fail(reExecCorruptedProgram, "the engine holds no compiled program");
  for (unsigned char c : engine.LineBreakChars())
    lineBreakSet.Add(c);
  const std::string pair = engine.LinePairedSeparator();
  // A separator pair takes part in the line rules only when it has exactly two chars.
  if (pair.size() == 2) {
    pairedSeparatorSet = true;
    pairedSeparatorFirst = pair[0];
    pairedSeparatorSecond = pair[1];
  }
  FindJumpTargets();
}

// Walks the nodes in the order they are stored and marks those that an opJumpBack leads to. Both
// tables are indexed by a node's byte offset in the program, which is how the matching code looks
// them up.
void TReferenceMatcher::FindJumpTargets() {
  isJumpTarget.assign(program.size(), false);
  jumpIterationStart.assign(program.size(), nullptr);
  size_t at = 1;
  while (at < program.size()) {
    const char* node = program.data() + at;
    const int size = NodeSize(node);
    // A size of 0 would keep the walk at the same node forever.
    if (size == 0)
      Fail(reExecMatchPrimMemoryCorruption, "opcode outside the table");
    if (OpcodeOf(node) == opJumpBack && NextNode(node) != nullptr)
      isJumpTarget[NextNode(node) - program.data()] = true;
    at += size;
  }
  // The sizes must add up to the program's exact length; a sum beyond it means that the last node
  // claims bytes the program does not have.
  if (at != program.size())
    Fail(reExecCorruptedProgram, "the last node runs past the end of the program");
}

void TReferenceMatcher::Fail(int code, const char* what) const {
  throw EReferenceMatcher(what, code);
}

const char* TReferenceMatcher::NextNode(const char* node) const {
  // Offsets count from the node itself and are signed, since an opJumpBack leads backwards; 0
  // stands for no next node.
  const int32_t offset = NextOffsetOf(node);
  return offset == 0 ? nullptr : node + offset;
}

void TReferenceMatcher::ClearRegisters() {
  for (int n = 0; n < 15; ++n)
    groupStart[n] = groupEnd[n] = nullptr;
}

// --- Search driver: every position from the offset to the end is a candidate ---

void TReferenceMatcher::SetInputString(const std::string& text) {
  ClearRegisters();
  subject.assign(text.c_str()); // up to the first NUL
  // This NUL is part of the size, so the length is size() - 1 and inputEnd points at a char that
  // may be read. The tests at the end of the subject rely on reading it.
  subject.push_back('\0');
  subjectAssigned = true;
}

bool TReferenceMatcher::ExecPos(int offset) {
  // Clearing first means that a search that fails leaves no match behind, and ExecNext then throws
  // instead of going on from an old one.
  ClearRegisters();
  if (!subjectAssigned)
    Fail(reExecNoInputStringSpecified, "no subject");
  const int length = static_cast<int>(subject.size()) - 1;
  if (offset < 1)
    Fail(reExecOffsetMustBeGreaterThanZero, "offset below 1");
  // The position just after the last char is still a start, for an empty match: for "ab" the
  // offsets 1 to 3 are searched and 4 finds nothing.
  if (offset > length + 1)
    return false;
  inputBegin = subject.data();
  inputEnd = inputBegin + length;
  // An exception in an earlier search can leave the depth above 0, so it is reset here.
  loopDepth = 0;
  for (const char* p = inputBegin + offset - 1; p <= inputEnd; ++p) {
    ClearRegisters();
    scanPos = p;
    if (MatchPrim(FirstNode())) {
      // Group 0 has no nodes of its own here: its start is the candidate position and its end is
      // where MatchPrim left scanPos.
      groupStart[0] = p;
      groupEnd[0] = scanPos;
      return true;
    }
  }
  ClearRegisters();
  return false;
}

bool TReferenceMatcher::ExecNext() {
  if (groupStart[0] == nullptr || groupEnd[0] == nullptr)
    Fail(reExecNextWithoutExec, "ExecNext without a match");
  int offset = static_cast<int>(groupEnd[0] - subject.data()) + 1;
  // After an empty match the search moves on by one char, or it would find the same match again.
  // An empty match at 3 continues at 4, while "ab" matched at 1 continues at 3.
  if (groupEnd[0] == groupStart[0])
    ++offset;
  return ExecPos(offset);
}

int TReferenceMatcher::MatchStart(int n) const {
  // A group counts as set when both its ends are known; one that was opened but not closed is
  // reported as unset.
  if (n < 0 || n > 14 || !subjectAssigned || groupStart[n] == nullptr || groupEnd[n] == nullptr)
    return -1;
  return static_cast<int>(groupStart[n] - subject.data()) + 1;
}

int TReferenceMatcher::MatchLength(int n) const {
  // An end that lies before the start gives length 0 instead of a negative one.
  if (MatchStart(n) < 0 || groupEnd[n] < groupStart[n])
    return 0;
  return static_cast<int>(groupEnd[n] - groupStart[n]);
}

TReferenceMatch TReferenceMatcher::CurrentMatch() const {
  TReferenceMatch match{};
  for (int n = 0; n < 15; ++n) {
    match.start[n] = MatchStart(n);
    match.length[n] = MatchLength(n);
  }
  return match;
}

std::vector<TReferenceMatch> TReferenceMatcher::AllMatches(int limit) {
  std::vector<TReferenceMatch> matches;
  // The limit is tested before ExecNext, as in the engine's list of matches, so the two lists stop
  // at the same count.
  for (bool found = Exec(); found && static_cast<int>(matches.size()) < limit;
       found = static_cast<int>(matches.size()) < limit && ExecNext())
    matches.push_back(CurrentMatch());
  return matches;
}

// --- MatchPrim ---

// Control that reaches the node an opJumpBack leads to starts an iteration of that greedy shape;
// the position is recorded for the current path and put back when the path fails.
bool TReferenceMatcher::MatchPrim(const char* node) {
  if (node != nullptr && isJumpTarget[node - program.data()])
    return EnterJumpTarget(node);
  return MatchNode(node);
}

bool TReferenceMatcher::EnterJumpTarget(const char* node) {
  // This is a reference into the table, so the assignments below change the entry itself.
  // MatchJumpBack compares that entry with its position to see whether the iteration took
  // anything.
  const char*& start = jumpIterationStart[node - program.data()];
  const char* old = start;
  start = scanPos;
  const bool r = MatchNode(node);
  // A success needs no undoing: true means that the rest of the pattern has matched up to opEnd.
  if (!r)
    start = old;
  return r;
}

// Walks a chain of nodes and recurses where there is something to undo or to choose. True comes
// from reaching opEnd, so a recursive call covers the whole rest of the pattern and not just its
// own node. On false scanPos may be anywhere; a caller that has another way to try sets it back
// first.
bool TReferenceMatcher::MatchNode(const char* node) {
  for (;;) {
    if (node == nullptr)
      Fail(reExecMatchPrimCorruptedPointers, "no node");
    const char* next = NextNode(node);
    const uint8_t op = OpcodeOf(node);
    if (op == opEnd)
      return true;
    if (op == opAlternative) {
      // There is a choice only when another alternative follows this one.
      if (next != nullptr && OpcodeOf(next) == opAlternative)
        return MatchAlternatives(node);
      node = node + kNodeHeaderSize; // a lone alternative: its own chain, without recursion
      // The loop moves on without going through MatchPrim, so it has to look for a jump target
      // itself; otherwise the iteration's start would not be recorded.
      if (isJumpTarget[node - program.data()])
        return EnterJumpTarget(node);
      continue;
    }
    if (IsGroupOpen(op))
      return MatchGroupOpen(node, op - opOpen);
    if (IsGroupClose(op))
      return MatchGroupClose(node, op - opClose);
    if (op == opJumpBack)
      return MatchJumpBack(node);
    if (IsRepeatOpcode(op))
      return MatchSimpleRepeat(node);
    if (op == opLoopEntry)
      return MatchLoopEntry(node);
    if (op == opLoop || op == opLoopLazy)
      return MatchLoopEnd(node);
    bool handled = false;
    // An unknown opcode comes back as true with `handled` false, so it gets past this return and
    // reaches the error below.
    if (!TestAndAdvance(node, handled))
      return false;
    if (!handled)
      Fail(reExecMatchPrimMemoryCorruption, "opcode outside the table");
    if (next == nullptr)
      Fail(reExecMatchPrimCorruptedPointers, "a test node without next");
    // The same check as after a lone alternative, needed because the loop steps to `next`
    // directly.
    if (isJumpTarget[next - program.data()])
      return EnterJumpTarget(next);
    node = next;
  }
}

// The test-and-continue nodes; handled is false for an opcode that is none of them.
bool TReferenceMatcher::TestAndAdvance(const char* node, bool& handled) {
  handled = true;
  const char c = *scanPos;
  const char* operand = OperandOf(node);
  auto advanceIf = [this](bool test) {
    if (test)
      ++scanPos;
    return test;
  };
  switch (OpcodeOf(node)) {
  case opInputStart:
    return scanPos == inputBegin;
  case opInputEnd:
    return c == '\0';
  case opAnyChar:
    return advanceIf(c != '\0');
  case opDigit:
    return advanceIf(IsDigit(c));
  case opNotDigit:
    return advanceIf(c != '\0' && !IsDigit(c));
  case opAnyOfTiny:
    return advanceIf(c != '\0' && TinySetHas(operand, c));
  case opNoneOfTiny:
    return advanceIf(c != '\0' && !TinySetHas(operand, c));
  case opAnyOfSet:
    return advanceIf(c != '\0' && CharSetHas(operand, c));
  case opLiteral:
    return MatchLiteral(operand, false);
  case opLiteralNoCase:
    return MatchLiteral(operand, true);
  case opBackRef:
    return MatchBackRef(static_cast<uint8_t>(operand[0]), false);
  case opBackRefNoCase:
    return MatchBackRef(static_cast<uint8_t>(operand[0]), true);
  case opLineStart:
    return IsLineStart();
  case opLineEnd:
    return IsLineEnd();
  case opAnyButSeparator:
    return advanceIf(c != '\0' && !PairStartsAt(scanPos) && !IsLineBreak(c));
  case opWordBoundary:
    return AtWordBoundary();
  case opNotWordBoundary:
    return !AtWordBoundary();
  case opEmpty:
  case opComment:
    return true;
  default:
    handled = false;
    return true;
  }
}

bool TReferenceMatcher::SameChar(char subjectChar, char patternChar, bool noCase) {
  // Folding compares the subject's char with the pattern char's other case; the subject's char
  // itself is not folded.
  return subjectChar == patternChar ||
         (noCase && subjectChar == TRegexEngine::DefaultSwapCase(nullptr, patternChar));
}

// The literal's terminator is compared too when the text is empty, so the empty literal of a
// NUL escape matches only at the end of the subject.
bool TReferenceMatcher::MatchLiteral(const char* text, bool noCase) {
  const size_t length = std::strlen(text);
  if (!SameChar(scanPos[0], text[0], noCase))
    return false;
  // No length check is needed: the subject's closing NUL differs from the literal's chars, so
  // "abc" tried on a final "ab" fails at the third char without reading further.
  for (size_t i = 1; i < length; ++i)
    if (!SameChar(scanPos[i], text[i], noCase))
      return false;
  scanPos += length;
  return true;
}

bool TReferenceMatcher::MatchBackRef(int n, bool noCase) {
  // A reference to a group that has not taken part fails, while one to a group that matched empty
  // succeeds without moving.
  if (groupStart[n] == nullptr || groupEnd[n] == nullptr)
    return false;
  const char* p = scanPos;
  for (const char* g = groupStart[n]; g < groupEnd[n]; ++g, ++p)
    if (p >= inputEnd || !SameChar(*p, *g, noCase))
      return false;
  // The position moves only after the whole text has matched, which lets RegRepeat stop at a
  // failed copy with scanPos right after the last good one.
  scanPos = p;
  return true;
}

bool TReferenceMatcher::PairStartsAt(const char* p) const {
  // The order of the tests matters: p[1] is read only when p[0] is not the closing NUL, behind
  // which there is nothing to read.
  return pairedSeparatorSet && p[0] == pairedSeparatorFirst && p[0] != '\0' &&
         p[1] == pairedSeparatorSecond;
}

// The dialect's line anchors, stated over the chars on each side of the position: a line starts
// at the subject's start, right after a whole pair, and after a line break; it ends at the
// subject's end (its NUL), right before a pair, and before a line break; and neither happens
// inside a pair, between its two chars.
bool TReferenceMatcher::InsidePair() const {
  return pairedSeparatorSet && scanPos > inputBegin && scanPos[-1] == pairedSeparatorFirst &&
         scanPos[0] == pairedSeparatorSecond;
}

bool TReferenceMatcher::IsLineStart() const {
  const std::string_view before(inputBegin, static_cast<size_t>(scanPos - inputBegin));
  if (before.empty())
    return true;
  const char pair[] = {pairedSeparatorFirst, pairedSeparatorSecond};
  if (pairedSeparatorSet && before.ends_with(std::string_view(pair, 2)))
    return true;
  return IsLineBreak(before.back()) && !InsidePair();
}

bool TReferenceMatcher::IsLineEnd() const {
  if (*scanPos == '\0' || PairStartsAt(scanPos))
    return true;
  return IsLineBreak(*scanPos) && !InsidePair();
}

bool TReferenceMatcher::IsLineBreak(char c) const {
  return lineBreakSet.Has(static_cast<unsigned char>(c));
}

bool TReferenceMatcher::IsWordChar(char c) const {
  return wordCharacters.find(c) != std::string::npos;
}

bool TReferenceMatcher::AtWordBoundary() const {
  // The subject's two ends count as non-word chars, so "ab cd" has boundaries before "a", after
  // "b", before "c" and after "d".
  const bool prevWord = scanPos != inputBegin && IsWordChar(scanPos[-1]);
  const bool curWord = *scanPos != '\0' && IsWordChar(*scanPos);
  return prevWord != curWord;
}

bool TReferenceMatcher::MatchAlternatives(const char* node) {
  // The first alternative with which the rest of the pattern matches wins, even if a later one
  // would take more. Each try starts from the same position.
  const char* saved = scanPos;
  for (const char* a = node; a != nullptr && OpcodeOf(a) == opAlternative; a = NextNode(a)) {
    if (MatchPrim(a + kNodeHeaderSize))
      return true;
    scanPos = saved;
  }
  return false;
}

bool TReferenceMatcher::MatchGroupOpen(const char* node, int n) {
  // The old start comes back when the rest fails, so a group set in an earlier iteration keeps its
  // value on the next path tried.
  const char* old = groupStart[n];
  groupStart[n] = scanPos;
  const bool r = MatchPrim(NextNode(node));
  if (!r)
    groupStart[n] = old;
  return r;
}

bool TReferenceMatcher::MatchGroupClose(const char* node, int n) {
  const char* old = groupEnd[n];
  // Until this point the register holds the end from an earlier pass, or null. It is set before
  // the rest runs, so that back-references after the group can read it.
  groupEnd[n] = scanPos;
  const bool r = MatchPrim(NextNode(node));
  if (!r)
    groupEnd[n] = old;
  return r;
}

// An iteration of a greedy "*" or "+" shape that consumed nothing ends the repetition: the
// match goes on after the shape's closing opEmpty instead of entering the operand again.
bool TReferenceMatcher::MatchJumpBack(const char* node) {
  const char* target = NextNode(node);
  if (target == nullptr)
    Fail(reExecMatchPrimCorruptedPointers, "opJumpBack without target");
  if (scanPos != jumpIterationStart[target - program.data()])
    return MatchPrim(target);
  // Zero or more: A1 (the target), X, opJumpBack, A2, opEmpty.
  // One or more: X (the target), A1, opJumpBack, A2, opEmpty; A1 stands right before us.
  const char* a1 = OpcodeOf(target) == opAlternative ? target : node - kNodeHeaderSize;
  // The shape is checked before control goes to A2, since a1 was found from its expected place in
  // the program and not through a link.
  const char* a2 = NextNode(a1);
  if (OpcodeOf(a1) != opAlternative || a2 == nullptr || OpcodeOf(a2) != opAlternative ||
      OpcodeOf(a2 + kNodeHeaderSize) != opEmpty)
    Fail(reExecMatchPrimCorruptedPointers, "opJumpBack outside a greedy loop shape");
  return MatchPrim(a2 + kNodeHeaderSize);
}

// --- Simple repeats ---

bool TReferenceMatcher::TryRepeatContinuation(const char* next) {
  // The rest of the pattern may run loops and change their counts and the depth. They are put back
  // after a failure so that the next count tried starts from the same state; the position is left
  // to the caller, which sets it for each count.
  TLoopState copy;
  std::copy(std::begin(loopCounter), std::end(loopCounter), copy.counter);
  copy.depth = loopDepth;
  if (MatchPrim(next))
    return true;
  std::copy(std::begin(copy.counter), std::end(copy.counter), loopCounter);
  loopDepth = copy.depth;
  return false;
}

bool TReferenceMatcher::MatchSimpleRepeat(const char* node) {
  const uint8_t op = OpcodeOf(node);
  const char* next = NextNode(node);
  // This filter skips counts after which the literal cannot match and does not change the result.
  // For «.*b» on "abcb" only the counts 3 and 1 are tried. A folded literal is left out because
  // its first char may stand in either case.
  const bool hasFollowChar = next != nullptr && OpcodeOf(next) == opLiteral;
  const char followChar = hasFollowChar ? OperandOf(next)[0] : '\0';
  int32_t min = 0;
  int32_t max = kRepeatMax;
  if (op == opPlus || op == opPlusLazy)
    min = 1;
  if (op == opBraces || op == opBracesLazy) {
    min = ReadInt32(node + kBracesMinOffset);
    max = ReadInt32(node + kBracesMaxOffset);
  }
  const char* operand = RepeatOperandOf(node);
  // RegRepeat moves scanPos, so the start is kept to work out the end for each count.
  const char* start = scanPos;
  int32_t count = RegRepeat(operand, max);
  if (count < min)
    return false;
  // The chars that one repetition takes: 1 for a single-char operand, the group's length for a
  // back-reference. With "ab" in the group and a count of 3, the ends to try lie 6, 4 and 2 chars
  // on.
  int64_t step = 1;
  const uint8_t operandOp = OpcodeOf(operand);
  if (operandOp == opBackRef || operandOp == opBackRefNoCase) {
    const int n = static_cast<uint8_t>(OperandOf(operand)[0]);
    step =
        groupStart[n] != nullptr && groupEnd[n] > groupStart[n] ? groupEnd[n] - groupStart[n] : 0;
    if (step == 0)
      count = min; // every count ends at the same place: one try decides
  }
  const bool lazy = IsLazyRepeat(op);
  for (int64_t i = 0; i <= static_cast<int64_t>(count) - min; ++i) {
    // With a min of 1 and a count of 3, a greedy repeat tries 3, 2, 1 and a lazy one 1, 2, 3.
    const int64_t k = lazy ? min + i : count - i;
    scanPos = start + k * step;
    if (hasFollowChar && *scanPos != followChar)
      continue;
    if (TryRepeatContinuation(next))
      return true;
  }
  return false;
}

int32_t TReferenceMatcher::RegRepeat(const char* operand, int32_t max) {
  const uint8_t op = OpcodeOf(operand);
  if (op == opBackRef || op == opBackRefNoCase) {
    const int n = static_cast<uint8_t>(OperandOf(operand)[0]);
    if (groupStart[n] == nullptr || groupEnd[n] == nullptr)
      return 0;
    if (groupEnd[n] <= groupStart[n])
      return max;
    int32_t count = 0;
    while (count < max && MatchBackRef(n, op == opBackRefNoCase))
      ++count;
    return count;
  }
  if (op != opAnyChar && op != opLiteral && op != opLiteralNoCase && op != opDigit &&
      op != opNotDigit && op != opAnyOfTiny && op != opNoneOfTiny && op != opAnyOfSet &&
      op != opAnyButSeparator)
    Fail(reExecRegRepeatCalledInappropriately, "RegRepeat operand");
  const int64_t lim = std::min<int64_t>(max, inputEnd - scanPos);
  const char* operandText = OperandOf(operand);
  int32_t count = 0;
  auto counts = [&](const char* p) {
    const char c = *p;
    switch (op) {
    case opAnyChar:
      return true;
    case opAnyButSeparator:
      return c != '\0' && !PairStartsAt(p) && !IsLineBreak(c);
    case opLiteral:
      return c == operandText[0];
    case opLiteralNoCase:
      return SameChar(c, operandText[0], true);
    case opDigit:
      return IsDigit(c);
    case opNotDigit:
      return !IsDigit(c);
    case opAnyOfTiny:
      return TinySetHas(operandText, c);
    case opNoneOfTiny:
      return !TinySetHas(operandText, c);
    default:
      return CharSetHas(operandText, c);
    }
  };
  while (count < lim && counts(scanPos + count))
    ++count;
  scanPos += count;
  return count;
}

// --- Complex loops ---

// The count this entry overwrites belongs to a loop that ran earlier at the same level; it is
// put back when this loop fails, so that a retry inside that earlier loop finds its own count.
bool TReferenceMatcher::MatchLoopEntry(const char* node) {
  const int32_t d = loopDepth + 1;
  loopDepth = d;
  // This must come before the arrays are read at index d.
  if (d > kMaxLoopDepth)
    Fail(reExecLoopStackExceeded, "loop stack exceeded");
  const char* saved = scanPos;
  const int32_t oldCount = loopCounter[d];
  const char* oldIterationStart = loopIterationStart[d];
  // The iteration start needs no reset, because MatchLoopEnd reads it only once the count is above
  // 0.
  loopCounter[d] = 0;
  const bool r = MatchPrim(NextNode(node));
  loopDepth = d - 1;
  if (!r) {
    scanPos = saved;
    loopCounter[d] = oldCount;
    loopIterationStart[d] = oldIterationStart;
  }
  return r;
}

bool TReferenceMatcher::LeaveLoop(const char* next, int32_t depth, const char* saved) {
  // The rest of the pattern belongs to the enclosing level, so a loop end there must find its own
  // count. If the rest fails, the depth returns to this loop, which may still try another
  // iteration.
  loopDepth = depth - 1;
  if (MatchPrim(next))
    return true;
  scanPos = saved;
  loopDepth = depth;
  return false;
}

bool TReferenceMatcher::MatchLoopEnd(const char* node) {
  const int32_t d = loopDepth;
  if (d <= 0)
    Fail(reExecLoopWithoutEntry, "loop end without entry");
  // The count and the position are held in locals because deeper calls change the shared ones
  // before this call may need them again.
  const int32_t c = loopCounter[d];
  const char* saved = scanPos;
  const char* body = LoopBodyOf(node);
  const char* next = NextNode(node);
  const int32_t min = ReadInt32(node + kLoopMinOffset);
  const int32_t max = ReadInt32(node + kLoopMaxOffset);
  auto iterate = [&]() {
    const char* oldIterationStart = loopIterationStart[d];
    // The next arrival at this loop end compares its position with this one to recognise an
    // iteration that took nothing.
    loopIterationStart[d] = saved;
    loopCounter[d] = c + 1;
    const bool r = MatchPrim(body);
    // The body may return with another depth, and LeaveLoop below relies on this loop's level.
    loopDepth = d;
    if (!r) {
      loopCounter[d] = c;
      loopIterationStart[d] = oldIterationStart;
      scanPos = saved;
    }
    return r;
  };
  // An iteration that consumed nothing counts, and the loop is left as if max were reached.
  if (c > 0 && scanPos == loopIterationStart[d])
    return LeaveLoop(next, d, saved);
  // Below min there is no choice. For {2,3}, counts 0 and 1 must iterate, at 2 both ways are open,
  // and at 3 the loop can only be left.
  if (c < min)
    return iterate();
  if (OpcodeOf(node) == opLoop) {
    if (c < max && iterate())
      return true;
    return LeaveLoop(next, d, saved);
  }
  // The lazy order is the reverse of the greedy one: the rest of the pattern is tried first, and
  // another iteration only when that fails.
  if (LeaveLoop(next, d, saved))
    return true;
  return c < max && iterate();
}
