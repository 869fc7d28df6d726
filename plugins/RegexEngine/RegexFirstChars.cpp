// The first-character set: FirstCharsOf works out which chars a match that begins at any of some
// start nodes can begin with, so that a search skips every start position whose char is not in
// the set. The set may hold too much (that only costs tries), never too little. The analyses ask
// it for the set of the whole program and for the chars that can follow a pattern's first char
// (RegexNodeChars.h: FirstCharsFrom).
// Tests: tests/plugins/RegexEngine/RegexSearchTest.cpp (first-character cases),
// RegexOracleTest.cpp, RegexPlanTest.cpp.
//
// The walk follows the matcher's rules node by node: a consuming node adds what it can take and
// ends its path; an empty-matching node lets the path go on. It is a reachability walk over the
// program's successors (RegexProgramWalk.h) that visits each node once, however many start nodes
// it is given: its time is linear in the program. Its only path-dependent rule: a loop end node
// is reached along a chain only from the end of its own body (the body matched empty), where the
// matcher leaves the loop, so it leads to what follows the loop; opLoopEntry itself decides
// between the body and the exit, and never queues its loop end node.
#include "RegexFirstChars.h"
#include "RegexProgram.h"
#include "RegexProgramWalk.h"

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

class TFirstCharWalk {
public:
  TFirstCharWalk(std::string_view program, const TFirstCharSettings& settings)
      : settings(settings), walk(program.data(), static_cast<int32_t>(program.size())) {}

  void Start(const char* node) { walk.Push(node); }

  // False when the program holds a value that is no opcode.
  bool Run() {
    walk.Run([&](const char* node) { Visit(node); });
    return valid;
  }

  TRegexCharSet chars;

private:
  const TFirstCharSettings& settings;
  TReachWalk walk;
  bool valid = true;

  // Adds what the node can begin a match with and queues the nodes its paths go on with.
  void Visit(const char* node) {
    const uint8_t op = OpcodeOf(node);
    if (FactsOf(op).name == nullptr) {
      valid = false;
      return;
    }
    if (op == opLoopEntry) {
      // Entering the loop: its body, and what follows it when the loop may run zero times.
      const TLoopOfEntry loop = LoopOfEntry(node);
      if (loop.loopEnd != nullptr) {
        walk.Push(loop.body);
        if (loop.min == 0)
          walk.Push(loop.exit);
      }
      return;
    }
    const bool goesOn = FactsOf(op).firstChars == fcWalk || AddOwnChars(node);
    const bool mayPassRepeat = !IsSimpleRepeat(op) || SimpleRepeatOf(node).min == 0;
    ForEachSuccessor(node, [&](const char* successor, TEdge edge) {
      switch (edge) {
      case edAlternative:
      case edNextAlternative:
      case edRepeatOperand:
        walk.Push(successor);
        break;
      case edNext:
      case edJumpBack:
        // After a repeat only when it may take its operand zero times.
        if (goesOn && mayPassRepeat)
          walk.Push(successor);
        break;
      case edLoopBody:
        break; // the body matched empty: the matcher leaves the loop (its next, the exit)
      }
    });
  }

  // What a node that holds no other nodes adds, as its first-chars fact says; true when the path
  // goes on with its next node (the node matches the empty string without a look at the char).
  bool AddOwnChars(const char* node) {
    switch (FactsOf(OpcodeOf(node)).firstChars) {
    case fcPassOn:
      return true;
    case fcAny:
      chars.AddAll();
      break;
    case fcTest:
      AddCharTestChars(chars, node);
      break;
    case fcText: {
      const auto first = static_cast<unsigned char>(OperandOf(node)[0]); // NUL: a NUL escape
      chars.Add(first);
      if (FoldsCase(OpcodeOf(node)))
        chars.Add(static_cast<unsigned char>(settings.swappedCase[first]));
      break;
    }
    case fcLineEnd:
      chars |= settings.lineBreaks;
      if (settings.pairedSeparatorSet)
        chars.Add(static_cast<unsigned char>(settings.pairedSeparatorFirst));
      chars.Add(0);
      break;
    case fcEnd:
      chars.Add(0);
      break;
    case fcWalk:
      break;
    }
    return false;
  }
};

} // namespace

std::optional<TRegexCharSet> FirstCharsOf(std::string_view program,
                                          std::span<const char* const> starts,
                                          const TFirstCharSettings& settings) {
  TFirstCharWalk walk(program, settings);
  for (const char* start : starts)
    walk.Start(start);
  if (!walk.Run())
    return std::nullopt;
  return walk.chars;
}
