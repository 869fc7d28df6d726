// The longest-attempt bound: regex_match_length::MaxMatchLength works out how many chars past its
// start any attempt of the matcher can consume (not only a successful one), or that no bound is
// known; TRegexEngine::MaxMatchLength gives it from the plan. Entry point: MaxMatchLength
// (RegexMatchLength.h). Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
//
// Every edge of the program's node graph leads forwards in the array, except opJumpBack (a
// complex "*" or "+", unbounded) and the back offset of a loop end node, which the counted loop's
// opLoopEntry accounts for as max iterations of its body. So one sweep from the last node to the
// first gives each node its bound from those after it; an edge that does not lead forwards is a
// cycle, or a corrupt program, and gives no bound. The nodes and their edges come from the
// program's successor walk (RegexProgramWalk.h); the sweep is linear in the program.
#include "RegexMatchLength.h"
#include "RegexEngine.h"
#include "RegexProgram.h"
#include "RegexProgramWalk.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace regex_program;

namespace {

constexpr int32_t kUnbounded = -1;
// Bounds above this are of no use to a caller that cuts a subject into windows of that size: they
// are reported as no bound, which also keeps every sum and product far from overflowing.
constexpr int64_t kLargestBound = 1 << 20;

int32_t Saturated(int64_t chars) {
  return chars > kLargestBound ? kUnbounded : static_cast<int32_t>(chars);
}

int32_t Plus(int32_t a, int32_t b) {
  return a == kUnbounded || b == kUnbounded ? kUnbounded : Saturated(int64_t{a} + b);
}

int32_t Longer(int32_t a, int32_t b) {
  return a == kUnbounded || b == kUnbounded ? kUnbounded : std::max(a, b);
}

int32_t Times(int32_t count, int32_t chars) {
  return count < 0 || chars == kUnbounded ? kUnbounded : Saturated(int64_t{count} * chars);
}

// The chars that a node which holds no other nodes consumes, as its consumes fact says: one for
// a one-char node, its text for a literal (compared char by char, so a failing comparison reads
// no further either), none for the nodes that only test the position or set a register. A
// back-reference takes what its group took: no bound.
int32_t OwnChars(const char* node) {
  const TOpcodeFacts& facts = FactsOf(OpcodeOf(node));
  if (facts.name == nullptr)
    return kUnbounded;
  switch (facts.consumes) {
  case cnOneChar:
    return 1;
  case cnText:
    return static_cast<int32_t>(std::strlen(OperandOf(node)));
  case cnGroupText:
  case cnInner:
    return kUnbounded;
  case cnNothing:
  case cnMark:
    break;
  }
  return 0;
}

// The bounds of the nodes, by byte offset into the program; filled from the last node to the
// first, so every node after the one being bounded already has its bound. (By offset rather
// than through TProgramNodes' index: one table of the program's size instead of two.)
class TBoundSweep {
public:
  TBoundSweep(const char* program, int32_t size)
      : program(program), size(size), bounds(static_cast<size_t>(size), kNotANode) {}

  int32_t Run() {
    ForEachNodeBackwards(program, size, [&](const char* node) {
      bounds[static_cast<size_t>(node - program)] = BoundOf(node);
    });
    return After(program, program + 1);
  }

private:
  // No node begins at this offset (yet): a target there is corrupt, or not after the node.
  static constexpr int32_t kNotANode = -2;

  const char* program;
  int32_t size;
  std::vector<int32_t> bounds;

  // The bound of `target` as seen from `node`: a target that does not lie after it, or that is
  // no node, gives no bound. nullptr (a chain without an end) leads nowhere: the matcher stops
  // there with an error.
  int32_t After(const char* node, const char* target) const {
    if (target == nullptr)
      return 0;
    if (target <= node || target >= program + size)
      return kUnbounded;
    const int32_t bound = bounds[static_cast<size_t>(target - program)];
    return bound == kNotANode ? kUnbounded : bound;
  }

  // The most chars that matching consumes from `node` on, up to opEnd or the end of the loop body
  // that the node stands in (a loop end node, where the loop's opLoopEntry takes over).
  int32_t BoundOf(const char* node) const {
    const uint8_t op = OpcodeOf(node);
    if (op == opEnd || IsLoopEnd(op))
      return 0;
    if (op == opJumpBack)
      return kUnbounded;
    if (op == opLoopEntry)
      return LoopBound(node);
    // An alternative: the longest of its chain and the alternatives after it in its list. A
    // simple repeat: RegRepeat counts one char per count, a back-reference's count is its
    // group's text. Any other node: its own chars. Then what follows.
    int32_t longestAlternative = 0;
    int32_t own = IsSimpleRepeat(op) || op == opAlternative ? 0 : OwnChars(node);
    int32_t after = 0;
    ForEachSuccessor(node, [&](const char* successor, TEdge edge) {
      switch (edge) {
      case edAlternative:
      case edNextAlternative:
        longestAlternative = Longer(longestAlternative, After(node, successor));
        break;
      case edRepeatOperand: {
        const int32_t perCount = IsBackRef(OpcodeOf(successor)) ? kUnbounded : 1;
        const int32_t max = SimpleRepeatOf(node).max;
        own = Times(max >= kUnboundedMax ? kUnbounded : max, perCount);
        break;
      }
      case edNext:
        after = After(node, successor);
        break;
      case edLoopBody:
      case edJumpBack:
        break; // handled above: a loop end bounds its body, opJumpBack has no bound
      }
    });
    return op == opAlternative ? longestAlternative : Plus(own, after);
  }

  // A complex loop: the loop end node starts an iteration only while its count is below max, so
  // at most max iterations of the body, then what follows the loop end.
  int32_t LoopBound(const char* entry) const {
    const TLoopOfEntry loop = LoopOfEntry(entry);
    if (loop.loopEnd == nullptr || loop.loopEnd <= entry || loop.loopEnd >= program + size)
      return kUnbounded;
    const int32_t counted = loop.max >= kUnboundedMax ? kUnbounded : loop.max;
    return Plus(Times(counted, After(entry, loop.body)), After(entry, loop.exit));
  }
};

} // namespace

namespace regex_match_length {

int32_t MaxMatchLength(const TCompiledProgram& program) {
  return TBoundSweep(program.Bytes(), program.size).Run();
}

} // namespace regex_match_length

int32_t TRegexEngine::MaxMatchLength() {
  return EnsureProgram() ? activePlan->maxMatchLength : kUnbounded;
}
