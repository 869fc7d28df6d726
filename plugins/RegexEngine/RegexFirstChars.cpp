// The first-character set: FirstCharsOf works out which chars a match that begins at any of some
// start nodes can begin with, so that a search skips every start position whose char is not in
// the set. The set may hold too much (that only costs tries), never too little. After a compile
// the engine keeps the set of the whole program (firstCharSet); the start scans ask it for the
// chars that can follow a pattern's first char.
// Tests: tests/plugins/RegexEngine/RegexSearchTest.cpp (first-character cases),
// RegexOracleTest.cpp, RegexPlanTest.cpp.
//
// The walk follows the matcher's rules node by node: a consuming node adds what it can take and
// ends its path; an empty-matching node lets the path go on. It is a reachability walk with a
// work list and a visited mark per node, so it needs no machine stack and visits each node once,
// however many start nodes it is given: its time is linear in the program. Its only
// path-dependent rule: a loop end node reached again from inside its own body (the body matched
// empty) leads to what follows the loop, since the matcher then leaves the loop.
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

class TFirstCharWalk {
public:
  TFirstCharWalk(std::string_view program, const TFirstCharSettings& settings)
      : program(program.data()), settings(settings), visited(program.size(), false) {}

  // Queues the chain from node on, unless its first node has been walked already.
  void Walk(const char* node) {
    if (node != nullptr && !visited[static_cast<size_t>(node - program)])
      pending.push_back(node);
  }

  // False when the program holds a value that is no opcode.
  bool Run() {
    while (!pending.empty()) {
      const char* node = pending.back();
      pending.pop_back();
      while (node != nullptr) {
        visited[static_cast<size_t>(node - program)] = true;
        if (FactsOf(OpcodeOf(node)).name == nullptr)
          return false;
        node = StepFrom(node);
        // A chain leads into a loop end node only from the end of that loop's body, which then
        // matched empty: the matcher leaves the loop there, so the walk goes on after it.
        while (node != nullptr && IsLoopEnd(OpcodeOf(node)))
          node = NextNodeOf(node);
        if (node != nullptr && visited[static_cast<size_t>(node - program)])
          node = nullptr;
      }
    }
    return true;
  }

  TRegexCharSet chars;

private:
  const char* program;
  const TFirstCharSettings& settings;
  std::vector<bool> visited;
  std::vector<const char*> pending;

  // Queues what the node holds and gives the node its path goes on with (nullptr: the path ends
  // here).
  const char* StepFrom(const char* node) {
    const char* next = NextNodeOf(node);
    const uint8_t op = OpcodeOf(node);
    if (IsSimpleRepeat(op)) {
      // The operand, and what follows when the repeat may take it zero times.
      Walk(RepeatOperandOf(node));
      return SimpleRepeatOf(node).min == 0 ? next : nullptr;
    }
    if (op == opLoopEntry) {
      // Entering the loop: its body, and what follows it when the loop may run zero times.
      if (next != nullptr) {
        Walk(LoopBodyOf(next));
        if (ReadInt32(next + kLoopMinOffset) == 0)
          Walk(NextNodeOf(next));
      }
      return nullptr;
    }
    if (op == opAlternative) {
      if (!IsAlternative(next))
        return OperandOf(node); // a lone alternative: its own chain
      for (const char* alternative = node; IsAlternative(alternative);
           alternative = NextNodeOf(alternative))
        Walk(OperandOf(alternative));
      return nullptr;
    }
    return AddOwnChars(node) ? next : nullptr;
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
      for (int c = 0; c < 256; ++c)
        if (settings.lineBreaks.Has(static_cast<unsigned char>(c)))
          chars.Add(static_cast<unsigned char>(c));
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
    walk.Walk(start);
  if (!walk.Run())
    return std::nullopt;
  return walk.chars;
}

TRegexCharSet TRegexEngine::FirstCharsFrom(std::span<const char* const> starts) {
  const TFirstCharSettings settings{lineBreakSet, pairedSeparatorSet, pairedSeparatorFirst,
                                    swappedCase};
  const std::optional<TRegexCharSet> chars = FirstCharsOf(CompiledProgram(), starts, settings);
  if (!chars)
    RaiseError(reExecMatchPrimMemoryCorruption);
  return chars.value_or(TRegexCharSet{});
}
