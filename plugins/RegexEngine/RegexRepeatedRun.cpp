// The check before an attempt of a pattern that begins with a group of one class repeat, a
// repeat of another class and a reference to the group, as «\b(\w+)\s+\1\b»: the group can only
// end where the run of its class ends, the reference can only begin where the run of the other
// class ends, and there the group's first char must stand again. A start that fails this is not
// tried, so the matcher's backing off char by char over each word is left to the few words that
// pass. Entry points: DeriveRepeatedRunCheck, RepeatsItsRun.
// Tests: tests/plugins/RegexEngine/RegexRepeatedRunTest.cpp.
#include "RegexEngine.h"
#include "RegexProgram.h"

using namespace regex_program;

namespace {

// The node after the marks that match the empty string whatever the char is (comments, "\b").
const char* PastMarks(const char* node) {
  while (node != nullptr && FactsOf(OpcodeOf(node)).consumes == cnMark &&
         !IsGroupOpen(OpcodeOf(node)))
    node = NextNodeOf(node);
  return node;
}

bool Disjoint(const TRegexCharSet& a, const TRegexCharSet& b) {
  for (size_t i = 0; i < sizeof a.bits; ++i)
    if ((a.bits[i] & b.bits[i]) != 0)
      return false;
  return true;
}

} // namespace

// The unbounded repeat of one-char nodes at `node` with at least one iteration, its class in
// `chars`; nullptr for any other node.
const char* TRegexEngine::RunRepeatAt(const char* node, TRegexCharSet& chars) const {
  if (node == nullptr || !IsSimpleRepeat(OpcodeOf(node)))
    return nullptr;
  const TSimpleRepeat repeat = SimpleRepeatOf(node);
  if (repeat.min < 1 || repeat.max < kUnboundedMax ||
      FactsOf(OpcodeOf(repeat.operand)).charTest == ctNone)
    return nullptr;
  chars.Clear();
  return AddConsumedChars(repeat.operand, chars) ? node : nullptr;
}

// The shape: marks, the open of group g, the group's only alternative holding one repeat R of
// class X (min 1 or more, no upper bound), the close of g, one repeat S of class Y of the same
// kind, with X and Y disjoint, then a reference to g. A match at p has the group take the chars
// from p to some e, all in X, so e is at most q, the end of the run of X chars from p; S takes
// a Y char at e, and before q the char at e is an X char, no Y char: so e = q. S then takes the
// chars from q to some r', all in Y, so r' is at most r, the end of the run of Y chars from q;
// the reference compares its first char with p's, and a Y char before r cannot equal p's char (an
// X char) nor its case swap when that is no Y char either: so r' = r, and the char at r is p's
// char or, for a reference that folds case, its SwapCase.
void TRegexEngine::DeriveRepeatedRunCheck(const char* first) {
  repeatedRunCheck = false;
  const char* open = PastMarks(first);
  if (open == nullptr || !IsGroupOpen(OpcodeOf(open)))
    return;
  const int group = OpcodeOf(open) - opOpen;
  const char* body = NextNodeOf(open);
  if (body != nullptr && OpcodeOf(body) == opAlternative && !IsAlternative(NextNodeOf(body)))
    body = OperandOf(body);
  const char* groupRepeat = RunRepeatAt(body, repeatedRunGroupSet);
  const char* close = groupRepeat == nullptr ? nullptr : NextNodeOf(groupRepeat);
  if (close == nullptr || OpcodeOf(close) != opClose + group)
    return;
  const char* gapRepeat = RunRepeatAt(NextNodeOf(close), repeatedRunGapSet);
  const char* reference = gapRepeat == nullptr ? nullptr : NextNodeOf(gapRepeat);
  if (reference == nullptr || !IsBackRef(OpcodeOf(reference)) ||
      static_cast<unsigned char>(OperandOf(reference)[0]) != group ||
      !Disjoint(repeatedRunGroupSet, repeatedRunGapSet))
    return;
  repeatedRunFolds = FoldsCase(OpcodeOf(reference));
  repeatedRunCheck = true;
}

// Whether a match can begin at `position` as DeriveRepeatedRunCheck says. The runs end at the
// subject's terminating NUL at the latest: both classes come from char tests (RunRepeatAt), whose
// chars AddConsumedChars takes from 1 on, so neither holds NUL.
bool TRegexEngine::RepeatsItsRun(const char* position) const {
  const char* q = position;
  while (repeatedRunGroupSet.Has(static_cast<unsigned char>(*q)))
    ++q;
  if (q == position || !repeatedRunGapSet.Has(static_cast<unsigned char>(*q)))
    return false;
  const char* r = q;
  while (repeatedRunGapSet.Has(static_cast<unsigned char>(*r)))
    ++r;
  const char first = *position;
  if (*r == first)
    return true;
  if (!repeatedRunFolds)
    return false;
  const char swapped = SwapCase(first);
  return *r == swapped || repeatedRunGapSet.Has(static_cast<unsigned char>(swapped));
}
