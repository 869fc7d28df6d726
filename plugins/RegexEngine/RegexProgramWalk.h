// The successor walk of a compiled program, shared by the analyses that follow where matching can
// go (the first-character set, the longest-attempt bound, the failure memo's plan, the program's
// traits): ForEachSuccessor, TProgramNodes (the nodes in array order) and TReachWalk (each node
// once from a set of starts). Tests: tests/plugins/RegexEngine/RegexProgramWalkTest.cpp.
//
// An analysis is a function over the program: it asks the walk for the nodes and their edges and
// the opcode table (RegexProgram.h) for what each node is, and keeps its own state. Each edge
// says what kind of step it is, so an analysis takes the edges its question needs: the memo's
// plan takes the control-flow graph of the matcher, the first chars stop at a node that consumes.
#pragma once

#include "RegexProgram.h"

#include <cstdint>
#include <vector>

namespace regex_program {

// The kinds of steps from a node to the nodes that matching can go on with.
enum TEdge : uint8_t {
  edNext,            // the node's next: what follows it in its chain (the exit of a loop end node)
  edAlternative,     // an alternative's own chain
  edNextAlternative, // the next alternative of the same list, tried when this one fails
  edRepeatOperand,   // a simple repeat's one simple node, counted in the repeat's own bytes
  edLoopBody,        // a loop end node's body, for one more iteration
  edJumpBack,        // an opJumpBack's return to the start of its loop
};

// Calls f(successor, edge) for every node that matching can go to from `node`, each edge once:
// the next link, an alternative's chain and the next alternative of its list, a simple repeat's
// operand, a loop end node's body and exit, an opJumpBack's target. opEnd has none. opLoopEntry's
// next is its loop end node, which decides between body and exit; LoopOfEntry reads both.
template <class F>
void ForEachSuccessor(const char* node, F&& f) {
  const uint8_t op = OpcodeOf(node);
  const char* next = NextNodeOf(node);
  if (op == opEnd)
    return;
  if (op == opAlternative) {
    // A lone alternative's next is no alternative: the alternation has only its chain.
    f(OperandOf(node), edAlternative);
    if (IsAlternative(next))
      f(next, edNextAlternative);
    return;
  }
  if (IsSimpleRepeat(op))
    f(RepeatOperandOf(node), edRepeatOperand);
  else if (IsLoopEnd(op))
    f(LoopBodyOf(node), edLoopBody);
  if (next != nullptr)
    f(next, op == opJumpBack ? edJumpBack : edNext);
}

// A complex loop as its opLoopEntry sees it: the body's first node, what follows the loop, and
// its counts. loopEnd is nullptr when the entry's next is no loop end node (a corrupt program).
struct TLoopOfEntry {
  const char* loopEnd = nullptr;
  const char* body = nullptr;
  const char* exit = nullptr;
  int32_t min = 0;
  int32_t max = 0;
};

inline TLoopOfEntry LoopOfEntry(const char* entry) {
  const char* loopEnd = NextNodeOf(entry);
  if (loopEnd == nullptr || !IsLoopEnd(OpcodeOf(loopEnd)))
    return {};
  return {loopEnd, LoopBodyOf(loopEnd), NextNodeOf(loopEnd), ReadInt32(loopEnd + kLoopMinOffset),
          ReadInt32(loopEnd + kLoopMaxOffset)};
}

// Calls f(node) on every node of the program in array order, a simple repeat with its operand as
// one node (its operand is looked at in its place): one sweep, no allocation.
template <class F>
void ForEachNode(const char* program, int32_t size, F&& f) {
  for (const char* node = program + 1; node < program + size; node += NodeSizeOf(node))
    f(node);
}

// Calls f(node) on every node of the program from the last to the first, so that a sweep can
// give each node a value from those of the nodes after it (the edges other than loops lead
// forwards in the array).
template <class F>
void ForEachNodeBackwards(const char* program, int32_t size, F&& f) {
  std::vector<const char*> nodes;
  ForEachNode(program, size, [&](const char* node) { nodes.push_back(node); });
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
    f(*node);
}

// The nodes of a program in array order (ForEachNode), and the index of each by byte offset.
// valid is false when a node holds a value that is no opcode.
class TProgramNodes {
public:
  TProgramNodes(const char* program, int32_t size);

  const char* program;
  int32_t size;
  bool valid = true;
  std::vector<int32_t> offsets;
  std::vector<int32_t> indexAt; // byte offset -> index in offsets, -1 where no node begins

  int32_t Count() const { return static_cast<int32_t>(offsets.size()); }
  const char* Node(int32_t index) const { return program + offsets[static_cast<size_t>(index)]; }
  // The index of a node of the program, -1 for a pointer outside it or inside a node.
  int32_t IndexOf(const char* node) const {
    if (node < program + 1 || node >= program + size)
      return -1;
    return indexAt[static_cast<size_t>(node - program)];
  }
};

// A walk that visits each node once, whatever the number of starts and of paths that lead to a
// node: a work list and a mark per byte offset, no machine stack. Push queues a node; Run calls
// visit(node) once per node queued, and visit pushes the successors it follows. Its time is the
// program's size plus the edges followed: linear in the program.
class TReachWalk {
public:
  TReachWalk(const char* program, int32_t size)
      : program(program), size(size), seen(static_cast<size_t>(size), false) {}

  // Queues the node unless it has been queued before; nullptr and a pointer outside the program
  // are left out (a corrupt next offset; the caller's validity check reports it).
  void Push(const char* node) {
    if (node == nullptr || node < program || node >= program + size)
      return;
    const auto at = static_cast<size_t>(node - program);
    if (!seen[at]) {
      seen[at] = true;
      pending.push_back(node);
    }
  }

  bool Seen(const char* node) const { return seen[static_cast<size_t>(node - program)]; }

  template <class F>
  void Run(F&& visit) {
    while (!pending.empty()) {
      const char* node = pending.back();
      pending.pop_back();
      visit(node);
    }
  }

private:
  const char* program;
  int32_t size;
  std::vector<bool> seen;
  std::vector<const char*> pending;
};

} // namespace regex_program
