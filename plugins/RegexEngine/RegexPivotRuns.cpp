// Pivot runs: the analysis of the pivot candidates of the top-level chain (PivotCandidatesOf) and
// the scan that searches only the run before each pivot char, across line breaks too
// (SearchPivotRuns). ChoosePlan (RegexPlan.cpp) takes the first candidate whose chars are rarer
// than a match's first chars. Tests: tests/plugins/RegexEngine/RegexPivotRunsTest.cpp.
#include "RegexPivotRuns.h"
#include "ByteClassScan.h"
#include "RegexEngine.h"
#include "RegexNodeChars.h"
#include "RegexProgram.h"

using namespace regex_program;
using namespace regex_node_chars;

namespace regex_pivot_runs {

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
    consumed = consumed || prefix.Count() > 0;
    TRegexCharSet pivot;
    if (consumed && AddPivotChars(program.chars, node, pivot) && !pivot.Intersects(prefix))
      candidates.push_back(
          {node, prefix, pivot, regex_pivot_stages::PivotStagesOf(program, soleChain, node)});
    if (FactsOf(OpcodeOf(node)).consumes == cnNothing && OpcodeOf(node) != opLineEnd)
      return candidates; // the end of the program, or of the subject: no char follows
  }
  return candidates;
}

} // namespace regex_pivot_runs

// Candidates lie in the run of prefix chars right before each pivot char (PivotCandidatesOf):
// from the run's start (PivotRunStart, RegexPivotStages.cpp), or from where the last run ended, up
// to the pivot char itself. Each char is read once by the pivot scan and at most once by the walk
// back over a run.
bool TRegexEngine::SearchPivotRuns(const char* s0) {
  const regex_pivot_stages::TPivotRuns& runs = activePlan->pivot;
  for (const char* p = s0; p <= inputEnd;) {
    const char* pivot = byte_scan::FindFilteredStart(p, inputEnd, runs.filter);
    if (pivot == nullptr)
      return false;
    const char* runStart = regex_pivot_stages::PivotRunStart(runs, p, pivot);
    if (SearchCandidates(runStart, pivot))
      return true;
    p = pivot + 1;
  }
  return false;
}
