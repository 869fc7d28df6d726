// The first-character set: after a compile, CollectFirstChars works out which chars a match can
// begin with, so that a search skips every start position whose char is not in firstCharSet.
// The set may hold too much (that only costs tries), never too little.
// Tests: tests/plugins/RegexEngine/RegexSearchTest.cpp (first-character cases),
// RegexOracleTest.cpp.
//
// The walk follows the matcher's rules node by node: a consuming node adds what it can take and
// ends its path; an empty-matching node lets the path go on. It is a reachability walk with a
// work list and a visited mark per node, so it needs no machine stack and visits each node once.
// Its only path-dependent rule: a loop end node reached again from inside its own body (the
// body matched empty) leads to what follows the loop, since the matcher then leaves the loop.
#include "RegexEngine.h"
#include "RegexProgram.h"

#include <vector>

using namespace regex_program;

namespace {

// The chars that the char test of a one-char node takes; NUL among them stands for the end,
// where the node fails, which only makes the set larger than needed.
void AddCharTestChars(TRegexCharSet& set, const char* node) {
  const TCharTest test = FactsOf(OpcodeOf(node)).charTest;
  for (int c = 0; c < 256; ++c)
    if (CharTestTakes(test, OperandOf(node), static_cast<unsigned char>(c)))
      set.Add(static_cast<unsigned char>(c));
}

} // namespace

// What a node that holds no other nodes adds, as its first-chars fact says; true when the path
// goes on with its next node (the node matches the empty string without looking at the char).
bool TRegexEngine::AddFirstCharsOf(const char* node) {
  switch (FactsOf(OpcodeOf(node)).firstChars) {
  case fcPassOn:
    return true;
  case fcAny:
    firstCharSet.AddAll();
    break;
  case fcTest:
    AddCharTestChars(firstCharSet, node);
    break;
  case fcText: {
    const auto first = static_cast<unsigned char>(OperandOf(node)[0]); // NUL: a NUL escape
    firstCharSet.Add(first);
    if (FoldsCase(OpcodeOf(node)))
      firstCharSet.Add(static_cast<unsigned char>(SwapCase(static_cast<char>(first))));
    break;
  }
  case fcLineEnd:
    for (const char c : lineBreakChars)
      firstCharSet.Add(static_cast<unsigned char>(c));
    if (pairedSeparatorSet)
      firstCharSet.Add(static_cast<unsigned char>(pairedSeparatorFirst));
    firstCharSet.Add(0);
    break;
  case fcEnd:
    firstCharSet.Add(0);
    break;
  case fcWalk:
    break;
  }
  return false;
}

void TRegexEngine::CollectFirstChars(const char* start) {
  const char* program = compiledProgram.get();
  std::vector<bool> visited(static_cast<size_t>(compiledProgramSize), false);
  std::vector<const char*> pending;

  // Walk the chain from node on, unless its first node has been walked already.
  auto walk = [&](const char* node) {
    if (node != nullptr && !visited[static_cast<size_t>(node - program)])
      pending.push_back(node);
  };

  walk(start);
  while (!pending.empty()) {
    const char* node = pending.back();
    pending.pop_back();
    while (node != nullptr) {
      visited[static_cast<size_t>(node - program)] = true;
      const char* next = NextNodeOf(node);
      const uint8_t op = OpcodeOf(node);
      bool goOn = false; // true: the path goes on with next
      if (FactsOf(op).name == nullptr) {
        RaiseError(reExecMatchPrimMemoryCorruption);
      } else if (IsSimpleRepeat(op)) {
        // The operand, and what follows when the repeat may take it zero times.
        walk(RepeatOperandOf(node));
        goOn = SimpleRepeatOf(node).min == 0;
      } else if (op == opLoopEntry) {
        // Entering the loop: its body, and what follows it when the loop may run zero times.
        if (next != nullptr) {
          walk(LoopBodyOf(next));
          if (ReadInt32(next + kLoopMinOffset) == 0)
            walk(NextNodeOf(next));
        }
      } else if (op == opAlternative) {
        if (!IsAlternative(next)) {
          node = OperandOf(node); // a lone alternative: its own chain
          continue;
        }
        for (const char* alternative = node; IsAlternative(alternative);
             alternative = NextNodeOf(alternative))
          walk(OperandOf(alternative));
      } else {
        goOn = AddFirstCharsOf(node);
      }
      node = goOn ? next : nullptr;
      // A chain leads into a loop end node only from the end of that loop's body, which then
      // matched empty: the matcher leaves the loop there, so the walk goes on after it.
      while (node != nullptr && IsLoopEnd(OpcodeOf(node)))
        node = NextNodeOf(node);
      if (node != nullptr && visited[static_cast<size_t>(node - program)])
        node = nullptr;
    }
  }
}
