// The earliest start before a pivot char (RegexPivotRuns.cpp, PivotCandidatesOf), from the nodes
// before the pivot taken one by one from the last: in «\b[A-Za-z_]\w*\s*\(» a match ends its
// blanks, and before them its word, right before the "(", so only the last word before it can
// begin a match, not every word of the run of word chars and blanks. Entry points:
// PivotStagesOf, PivotRunStart (RegexPivotStages.h).
// Tests: tests/plugins/RegexEngine/RegexPivotStagesTest.cpp.
#include "RegexPivotStages.h"
#include "RegexNodeChars.h"
#include "RegexProgram.h"

#include <cstring>

using namespace regex_program;

namespace regex_pivot_stages {

// The nodes on the chain from `soleChain` up to the pivot node, as stages of a class and the most
// chars that the node takes: a one-char node, a literal, a simple repeat of a one-char node or
// literal char; the nodes that consume nothing are left out, and a group's only alternative is
// its chain. Any other node leaves no stages, and the run start is
// then found with the prefix set of every node before the pivot.
TPivotStages PivotStagesOf(const TCompiledProgram& program, const char* soleChain,
                           const char* pivotNode) {
  TPivotStages stages;
  int count = 0;
  for (const char* node = soleChain; node != pivotNode; node = NextNodeOf(node)) {
    if (node == nullptr || count == kMaxPivotStages)
      return {};
    if (OpcodeOf(node) == opAlternative && !IsAlternative(NextNodeOf(node)))
      node = OperandOf(node); // a group's only alternative: its chain, which goes on after it
    const uint8_t op = OpcodeOf(node);
    const TOpcodeFacts& facts = FactsOf(op);
    if (facts.consumes == cnMark || op == opLineEnd)
      continue;
    TPivotStage& stage = stages.stages[count];
    stage.chars.Clear();
    if (facts.charTest != ctNone) {
      stage.max = 1;
    } else if ((op == opLiteral || op == opLiteralNoCase) && OperandOf(node)[0] != '\0') {
      stage.max = static_cast<int32_t>(std::strlen(OperandOf(node)));
    } else if (IsSimpleRepeat(op)) {
      stage.max = SimpleRepeatOf(node).max; // of a one-char operand; a reference has no class
    } else {
      return {};
    }
    if (!regex_node_chars::AddConsumedChars(program.chars, node, stage.chars))
      return {};
    ++count;
  }
  stages.count = count;
  return stages;
}

// Where the candidates before `pivot` (a place of a pivot char after `from`) begin. A match that
// begins at p in [from, pivot] takes the chars from p up to the pivot char with the stages in
// order (PivotCandidatesOf: none of them takes a pivot char, so the match reaches this one), stage
// k taking a piece of its class no longer than its max. Walking back from the pivot over as many
// chars of the last stage's class as its max allows, then of the stage before it, and so on,
// ends at a place Q no later than p: if the walk has come back at least as far as the end of
// stage k's piece, every char of the piece before it is in the class and the piece is no longer
// than the max, so the walk over stage k reaches the piece's start or further (and where the walk
// is further back already, it stays so). So no match begins before Q, and Q is where the
// candidates begin.
const char* PivotRunStart(const TPivotRuns& runs, const char* from, const char* pivot) {
  const char* start = pivot;
  if (runs.stages.count == 0) {
    while (start > from && runs.prefix.Has(static_cast<unsigned char>(start[-1])))
      --start;
    return start;
  }
  for (int k = runs.stages.count - 1; k >= 0; --k) {
    const TPivotStage& stage = runs.stages.stages[k];
    for (int32_t left = stage.max;
         left > 0 && start > from && stage.chars.Has(static_cast<unsigned char>(start[-1])); --left)
      --start;
  }
  return start;
}

} // namespace regex_pivot_stages
