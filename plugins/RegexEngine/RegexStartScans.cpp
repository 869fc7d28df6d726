// The vectorised start scans of the prefilters (ByteClassScan.h): the analyses that find their
// facts (RegexStartScans.h) and the search loops that the driver runs from the plan:
//   - for a pattern that begins with a repeat of at least m chars of one class, such as
//     «\b[0-9a-f]{16}», the places where m chars of that class stand;
//   - the class of the first char of a match and, where the program tells it, of the second, both
//     tested 16 or 32 places at a time;
//   - for the line literals (RegexLiteralStarts.cpp), the chars that a match can take before
//     them, so that the positions before a char outside them are skipped;
//   - the pivot: a node on the top-level chain that always takes a char of a class that none of
//     the nodes before it can take, such as "=" in «\w+\s*=\s*\w+» or "[!?]" after a run of
//     "a"; a match then begins in the run of those nodes' chars that ends right before a char of
//     the class, so only such runs are searched, across line breaks too.
// Which of them a search uses, and whether one is worth its scan, ChoosePlan (RegexPlan.cpp)
// decides. Like every prefilter they only skip positions where no match can begin;
// SetExtraPrefilters(false) turns them off. Entry points: LeadingClassRunOf, SecondCharsOf,
// PivotCandidatesOf, LinePrefixOf, the Search* loops.
// Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#include "RegexStartScans.h"
#include "ByteClassScan.h"
#include "RegexEngine.h"
#include "RegexNodeChars.h"
#include "RegexProgram.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace regex_program;
using namespace regex_node_chars;

namespace regex_start_scans {

// The chars that the nodes before the line literal's first node can take, when each of them is
// a node whose chars are known; a match's chars before its occurrence of the literal are all
// among them.
std::optional<TRegexCharSet> LinePrefixOf(const TCompiledProgram& program, const char* first,
                                          const char* literalNode) {
  TRegexCharSet prefix;
  for (const char* node = first; node != literalNode; node = NextNodeOf(node))
    if (node == nullptr || !AddConsumedChars(program.chars, node, prefix))
      return std::nullopt;
  return prefix;
}

// The chars that can stand second in a match, for every top-level alternative that begins with a
// literal, a one-char node or a repeat of one; false for any other start. The walk of the first
// chars (RegexFirstChars.cpp) gives what can follow a first char: one walk from all the nodes
// that can follow one, so the whole costs time linear in the program however many alternatives
// there are.
std::optional<TRegexCharSet> SecondCharsOf(const TCompiledProgram& program) {
  TRegexCharSet second;
  std::vector<const char*> followers;
  bool anyFollows = false; // a first char may end the match: any char can follow it
  const auto followedBy = [&](const char* node) {
    if (node == nullptr)
      anyFollows = true;
    else
      followers.push_back(node);
  };
  for (const char* alternative = program.FirstNode(); IsAlternative(alternative);
       alternative = NextNodeOf(alternative)) {
    const char* node = FirstConsumingNode(OperandOf(alternative));
    if (node == nullptr)
      return std::nullopt;
    const uint8_t op = OpcodeOf(node);
    if (IsLiteralNode(node) && OperandOf(node)[1] != '\0') {
      const char c = OperandOf(node)[1];
      second.Add(static_cast<unsigned char>(c));
      if (op == opLiteralNoCase)
        second.Add(static_cast<unsigned char>(program.chars.SwapCase(c)));
    } else if (IsOneCharNode(node)) {
      followedBy(NextNodeOf(node));
    } else if (IsSimpleRepeat(op) && IsOneCharNode(RepeatOperandOf(node))) {
      const TSimpleRepeat repeat = SimpleRepeatOf(node);
      if (repeat.min < 1)
        return std::nullopt;
      if (repeat.max >= 2)
        AddConsumedChars(program.chars, repeat.operand, second);
      if (repeat.min == 1)
        followedBy(NextNodeOf(node));
    } else {
      return std::nullopt;
    }
  }
  if (anyFollows) {
    second.AddAll();
  } else if (!followers.empty()) {
    const std::optional<TRegexCharSet> followerChars = FirstCharsFrom(program, followers);
    if (!followerChars)
      return std::nullopt;
    AddAllOf(second, *followerChars);
  }
  return second;
}

TLeadingClassRun LeadingClassRunOf(const TCompiledProgram& program, const char* soleChain) {
  TLeadingClassRun run;
  const char* node = FirstConsumingNode(soleChain);
  if (node == nullptr || !IsSimpleRepeat(OpcodeOf(node)) || SimpleRepeatOf(node).min < 1)
    return run;
  const TSimpleRepeat repeat = SimpleRepeatOf(node);
  if (AddConsumedChars(program.chars, repeat.operand, run.chars) && IsOneCharNode(repeat.operand))
    run.min = repeat.min;
  return run;
}

// The chars that the nodes from `from` up to `to` (not included), in program order, can take,
// the nodes inside repeats, loops and alternations included; false when one of them takes chars
// that no set states (a back-reference). Every node of the program that a match passes before it
// reaches `to` on the top-level chain lies in that range.
namespace {

bool AddRangeChars(const TCharSettings& settings, const char* from, const char* to,
                   TRegexCharSet& chars) {
  for (const char* node = from; node < to; node += OwnSizeOf(node)) {
    const TOpcodeFacts& facts = FactsOf(OpcodeOf(node));
    if (facts.name == nullptr || facts.consumes == cnGroupText)
      return false;
    if (facts.consumes == cnOneChar && facts.charTest == ctNone) {
      for (int c = 1; c < 256; ++c)
        chars.Add(static_cast<unsigned char>(c));
    } else if (facts.consumes == cnOneChar || facts.consumes == cnText) {
      AddConsumedChars(settings, node, chars);
    }
  }
  return true;
}

// The chars that a chain node takes first when it always takes one; false for any other node.
bool AddPivotChars(const TCharSettings& settings, const char* node, TRegexCharSet& chars) {
  const uint8_t op = OpcodeOf(node);
  if (FactsOf(op).charTest != ctNone)
    return AddConsumedChars(settings, node, chars);
  if (IsLiteralNode(node)) {
    chars.Add(static_cast<unsigned char>(OperandOf(node)[0]));
    if (op == opLiteralNoCase)
      chars.Add(static_cast<unsigned char>(settings.SwapCase(OperandOf(node)[0])));
    return true;
  }
  if (IsSimpleRepeat(op) && SimpleRepeatOf(node).min >= 1 &&
      FactsOf(OpcodeOf(RepeatOperandOf(node))).charTest != ctNone)
    return AddConsumedChars(settings, RepeatOperandOf(node), chars);
  return false;
}

} // namespace

// The nodes on the chain of a sole alternative, after at least one that consumes chars, whose
// first chars none of the nodes before it can take (AddRangeChars). A match that passes one takes
// the chars before it from the prefix set, then a pivot char, which is no prefix char: so the
// pivot char is the first char after the run of prefix chars from the match's start.
std::vector<TPivotCandidate> PivotCandidatesOf(const TCompiledProgram& program,
                                               const char* soleChain) {
  std::vector<TPivotCandidate> candidates;
  if (soleChain == nullptr)
    return candidates;
  TRegexCharSet prefix;
  bool consumed = false;
  const char* swept = soleChain;
  for (const char* node = soleChain; node != nullptr; node = NextNodeOf(node)) {
    if (!AddRangeChars(program.chars, swept, node, prefix))
      return candidates;
    swept = node;
    consumed = consumed || MemberCount(prefix) > 0;
    TRegexCharSet pivot;
    if (consumed && AddPivotChars(program.chars, node, pivot) && Disjoint(pivot, prefix))
      candidates.push_back(
          {node, prefix, pivot, regex_pivot_stages::PivotStagesOf(program, soleChain, node)});
    if (FactsOf(OpcodeOf(node)).consumes == cnNothing && OpcodeOf(node) != opLineEnd)
      return candidates; // the end of the program, or of the subject: no char follows
  }
  return candidates;
}

} // namespace regex_start_scans

// Candidates lie in the run of prefix chars right before each pivot char (PivotCandidatesOf):
// from the run's start (PivotRunStart, RegexPivotStages.cpp), or from where the last run ended, up
// to the pivot char itself. Each char is read once by the pivot scan and at most once by the walk
// back over a run.
bool TRegexEngine::SearchPivotRuns(const char* s0) {
  const regex_pivot_stages::TPivotRuns& runs = activePlan->pivot;
  for (const char* p = s0; p <= inputEnd;) {
    const char* pivot = byte_class_scan::FindFilteredStart(p, inputEnd, runs.filter);
    if (pivot == nullptr)
      return false;
    const char* runStart = regex_pivot_stages::PivotRunStart(runs, p, pivot);
    if (SearchCandidates(runStart, pivot))
      return true;
    p = pivot + 1;
  }
  return false;
}

// Tries the candidates in [from, to) that findNext(p, to) gives, the first at or after p, or
// nullptr when there is none; after a failed one, the search goes on past the leading run.
template <typename FindNext>
bool TRegexEngine::SearchFoundStarts(const char* from, const char* to, FindNext findNext) {
  for (const char* p = from; p < to; ++p) {
    p = findNext(p, to);
    if (p == nullptr)
      return false;
    if (TryMatchAt(p))
      return true;
    p = AfterLeadingRun(p);
  }
  return false;
}

// Candidates are the places where the leading class run's min chars of its class begin.
bool TRegexEngine::SearchClassRuns(const char* from, const char* last) {
  const regex_start_scans::TLeadingClassRun& run = activePlan->classRun;
  const auto m = static_cast<size_t>(run.min);
  if (inputEnd - from < static_cast<ptrdiff_t>(m))
    return false;
  return SearchFoundStarts(from, std::min(last + 1, inputEnd - m + 1),
                           [&](const char* p, const char* to) {
                             return byte_class_scan::FindClassRun(p, to, run.chars.bits, m);
                           });
}

// Candidates pass the first-char (and second-char) filter; the end position never does. A
// filter that compares a char with one further on (a group and its reference) reads that far,
// and a match there needs twice as many chars: so the last candidates are not scanned.
bool TRegexEngine::SearchFilteredStarts(const char* from, const char* last) {
  const byte_class_scan::TStartFilter& startFilter = activePlan->startFilter;
  const auto reserve = static_cast<ptrdiff_t>(2 * startFilter.equalDistance);
  if (reserve > 0 && inputEnd - from < reserve)
    return false;
  const char* end = reserve > 0 ? inputEnd - reserve + 1 : inputEnd;
  return SearchFoundStarts(from, std::min(last + 1, end), [&](const char* p, const char* to) {
    return byte_class_scan::FindFilteredStart(p, to, startFilter);
  });
}

// Where the candidates before an occurrence of the line literal begin: after the last char
// before it that no match takes ahead of the literal, or after the last line break.
const char* TRegexEngine::LineRunStart(const char* from, const char* occurrence) const {
  if (const std::optional<TRegexCharSet>& prefix = activePlan->linePrefix) {
    const char* runStart = occurrence;
    while (runStart > from && prefix->Has(static_cast<unsigned char>(runStart[-1])))
      --runStart;
    return runStart;
  }
  const char* runStart = from;
  const size_t gap = static_cast<size_t>(occurrence - from);
  for (const char breakChar : {'\r', '\n'}) {
    const auto* lastBreak = static_cast<const char*>(memrchr(from, breakChar, gap));
    if (lastBreak != nullptr && lastBreak + 1 > runStart)
      runStart = lastBreak + 1;
  }
  return runStart;
}
