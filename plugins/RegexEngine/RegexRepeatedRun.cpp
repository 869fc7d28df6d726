// The check before an attempt of a pattern that begins with a group of one class repeat, a gap of
// chars that the group's class lacks (one char of a class or literal after another, and at the
// end a repeat of another class) and a reference to the group, as «\b(\w+)\s+\1\b» or
// «\b(\w+) \1\b»: the group can only end where the run of its class ends, the gap's length there
// is known or ends where the run of its repeat's class ends, and there the group's first char must
// stand again. A start that fails this is not tried, so the matcher's backing off char by char over
// each word is left to the few words that pass. Entry points: RepeatedRunOf, RepeatsItsRun
// (RegexRepeatedRun.h). Tests: tests/plugins/RegexEngine/RegexRepeatedRunTest.cpp.
#include "RegexRepeatedRun.h"
#include "RegexNodeChars.h"
#include "RegexProgram.h"

#include <cstring>

using namespace regex_program;

namespace {

using regex_repeated_run::kMaxSteps;
using regex_repeated_run::TRepeatedRun;

// The node after the marks that match the empty string whatever the char is (comments, "\b").
const char* PastMarks(const char* node) {
  while (node != nullptr && FactsOf(OpcodeOf(node)).consumes == cnMark &&
         !IsGroupOpen(OpcodeOf(node)))
    node = NextNodeOf(node);
  return node;
}

// The node after those that consume nothing whatever the char is (marks, group opens and closes
// among them) and after the alternative of a group that has only one, into its chain.
const char* PastMarksAndSoleAlternatives(const char* node) {
  for (;;) {
    if (node == nullptr)
      return nullptr;
    if (FactsOf(OpcodeOf(node)).consumes == cnMark)
      node = NextNodeOf(node);
    else if (OpcodeOf(node) == opAlternative && !IsAlternative(NextNodeOf(node)))
      node = OperandOf(node);
    else
      return node;
  }
}

// The unbounded repeat of one-char nodes at `node` with at least one iteration, its class in
// `chars`; nullptr for any other node.
const char* RunRepeatAt(const TCharSettings& settings, const char* node, TRegexCharSet& chars) {
  if (node == nullptr || !IsSimpleRepeat(OpcodeOf(node)))
    return nullptr;
  const TSimpleRepeat repeat = SimpleRepeatOf(node);
  if (repeat.min < 1 || repeat.max < kUnboundedMax ||
      FactsOf(OpcodeOf(repeat.operand)).charTest == ctNone)
    return nullptr;
  chars.Clear();
  return regex_node_chars::AddConsumedChars(settings, repeat.operand, chars) ? node : nullptr;
}

// The gap from `node` on, into the run's steps, endsInRun and gapSet: a
// chain of one-char nodes and literals, one step per char (a literal compared through SwapCase
// takes the swapped char too, never the NUL that ends the subject), then perhaps a repeat as
// RunRepeatAt takes it; nodes that consume nothing are passed over, which lets more starts
// through, never fewer. The node after the gap, nullptr when the chain holds any other node.
const char* GapStepsOf(const TCharSettings& settings, const char* node, TRepeatedRun& run) {
  run.stepCount = 0;
  run.endsInRun = false;
  for (node = PastMarksAndSoleAlternatives(node); node != nullptr && !IsBackRef(OpcodeOf(node));
       node = PastMarksAndSoleAlternatives(NextNodeOf(node))) {
    const uint8_t op = OpcodeOf(node);
    if (RunRepeatAt(settings, node, run.gapSet) != nullptr) {
      run.endsInRun = true;
      return PastMarksAndSoleAlternatives(NextNodeOf(node));
    }
    const bool literal = op == opLiteral || op == opLiteralNoCase;
    if (!literal && FactsOf(op).consumes != cnOneChar)
      return nullptr;
    const char* text = OperandOf(node);
    const int chars = literal ? static_cast<int>(std::strlen(text)) : 1;
    if (chars == 0 || run.stepCount + chars > kMaxSteps)
      return nullptr;
    for (int i = 0; i < chars; ++i) {
      TRegexCharSet& step = run.steps[run.stepCount++];
      step.Clear();
      if (!literal && !regex_node_chars::AddConsumedChars(settings, node, step))
        return nullptr;
      if (literal) {
        step.Add(static_cast<unsigned char>(text[i]));
        if (op == opLiteralNoCase && settings.SwapCase(text[i]) != '\0')
          step.Add(static_cast<unsigned char>(settings.SwapCase(text[i])));
      }
    }
  }
  return node;
}

} // namespace

namespace regex_repeated_run {

// The shape: marks, the open of group g, the group's only alternative holding one repeat R of
// class X (min 1 or more, no upper bound), the close of g, the gap (GapStepsOf): k
// steps of one char each, then perhaps a repeat S of class Y of the same kind as R, where the
// gap's first step (or Y when k is 0) lacks every X char and Y, when there is one, is disjoint
// from X; then a reference to g. A match at p has the group take the chars from p to some e,
// all in X, so e is at most q, the end of the run of X chars from p; the gap takes a char at e
// that is no X char, and before q the char at e is an X char: so e = q. The k steps take the k
// chars from q, each in its class, up to q + k. Without S the reference begins there; with S, S
// takes the chars from q + k to some r', all in Y, so r' is at most r, the end of the run of Y
// chars from q + k; the reference compares its first char with p's, and a Y char before r cannot
// equal p's char (an X char) nor its case swap when that is no Y char either: so r' = r. The char
// where the reference begins is p's char or, for a reference that folds case, its SwapCase.
std::optional<TRepeatedRun> RepeatedRunOf(const TCompiledProgram& program, const char* first) {
  const TCharSettings& settings = program.chars;
  TRepeatedRun run;
  const char* open = PastMarks(first);
  if (open == nullptr || !IsGroupOpen(OpcodeOf(open)))
    return std::nullopt;
  const int group = OpcodeOf(open) - opOpen;
  const char* body = NextNodeOf(open);
  if (body != nullptr && OpcodeOf(body) == opAlternative && !IsAlternative(NextNodeOf(body)))
    body = OperandOf(body);
  const char* groupRepeat = RunRepeatAt(settings, body, run.groupSet);
  const char* close = groupRepeat == nullptr ? nullptr : NextNodeOf(groupRepeat);
  if (close == nullptr || OpcodeOf(close) != opClose + group)
    return std::nullopt;
  const char* reference = GapStepsOf(settings, NextNodeOf(close), run);
  if (reference == nullptr || !IsBackRef(OpcodeOf(reference)) ||
      static_cast<unsigned char>(OperandOf(reference)[0]) != group ||
      (run.stepCount == 0 && !run.endsInRun))
    return std::nullopt;
  const TRegexCharSet& gapStart = run.stepCount > 0 ? run.steps[0] : run.gapSet;
  if (run.groupSet.Intersects(gapStart) || (run.endsInRun && run.groupSet.Intersects(run.gapSet)))
    return std::nullopt;
  run.folds = FoldsCase(OpcodeOf(reference));
  return run;
}

// Whether a match can begin at `position` as RepeatedRunOf says. The runs and steps end at the
// subject's terminating NUL at the latest: the classes come from char tests (RunRepeatAt,
// AddConsumedChars), whose chars are taken from 1 on, and literal chars, none of which is NUL.
bool RepeatsItsRun(const TRepeatedRun& run, const TCharSettings& chars, const char* position) {
  const char* q = position;
  while (run.groupSet.Has(static_cast<unsigned char>(*q)))
    ++q;
  if (q == position)
    return false;
  const char* r = q;
  for (int i = 0; i < run.stepCount; ++i, ++r)
    if (!run.steps[i].Has(static_cast<unsigned char>(*r)))
      return false;
  if (run.endsInRun) {
    if (!run.gapSet.Has(static_cast<unsigned char>(*r)))
      return false;
    while (run.gapSet.Has(static_cast<unsigned char>(*r)))
      ++r;
  }
  const char first = *position;
  if (*r == first)
    return true;
  if (!run.folds)
    return false;
  const char swapped = chars.SwapCase(first);
  return *r == swapped || (run.endsInRun && run.gapSet.Has(static_cast<unsigned char>(swapped)));
}

} // namespace regex_repeated_run
