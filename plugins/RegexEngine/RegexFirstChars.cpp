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

void AddDigits(TRegexCharSet& set) {
  for (unsigned char c = '0'; c <= '9'; ++c)
    set.Add(c);
}

void AddAllButDigits(TRegexCharSet& set) {
  for (int c = 0; c < 256; ++c)
    if (c < '0' || c > '9')
      set.Add(static_cast<unsigned char>(c));
}

} // namespace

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
      const char* arg = OperandOf(node);
      bool goOn = false; // true: the path goes on with next
      switch (op) {
      case opEnd:
      case opAnyChar:
      case opAnyButSeparator:
      case opBackRef:
      case opBackRefNoCase:
        firstCharSet.AddAll();
        break;
      case opLiteral:
        firstCharSet.Add(static_cast<unsigned char>(arg[0]));
        break;
      case opLiteralNoCase:
        firstCharSet.Add(static_cast<unsigned char>(arg[0]));
        firstCharSet.Add(static_cast<unsigned char>(SwapCase(arg[0])));
        break;
      case opDigit:
        AddDigits(firstCharSet);
        break;
      case opNotDigit:
        AddAllButDigits(firstCharSet);
        break;
      case opAnyOfTiny:
        for (int i = 0; i < kTinySetSize; ++i)
          firstCharSet.Add(static_cast<unsigned char>(arg[i]));
        break;
      case opNoneOfTiny:
        for (int c = 0; c < 256; ++c)
          if (c != static_cast<unsigned char>(arg[0]) && c != static_cast<unsigned char>(arg[1]) &&
              c != static_cast<unsigned char>(arg[2]))
            firstCharSet.Add(static_cast<unsigned char>(c));
        break;
      case opAnyOfSet:
        for (int i = 0; i < kCharSetSize; ++i)
          firstCharSet.bits[i] |= static_cast<uint8_t>(arg[i]);
        break;
      case opInputEnd:
        firstCharSet.Add(0);
        break;
      case opLineEnd:
        firstCharSet.Add(0);
        for (const char c : lineBreakChars)
          firstCharSet.Add(static_cast<unsigned char>(c));
        if (pairedSeparatorSet)
          firstCharSet.Add(static_cast<unsigned char>(pairedSeparatorFirst));
        break;
      case opInputStart:
      case opLineStart:
      case opWordBoundary:
      case opNotWordBoundary:
      case opJumpBack:
      case opEmpty:
      case opComment:
        goOn = true;
        break;
      case opStar:
      case opStarLazy:
        walk(RepeatOperandOf(node));
        goOn = true;
        break;
      case opPlus:
      case opPlusLazy:
        walk(RepeatOperandOf(node));
        break;
      case opBraces:
      case opBracesLazy:
        walk(RepeatOperandOf(node));
        goOn = ReadInt32(node + kBracesMinOffset) == 0;
        break;
      case opLoopEntry:
        // Entering the loop: its body, and what follows it when the loop may run zero times.
        if (next != nullptr) {
          walk(LoopBodyOf(next));
          if (ReadInt32(next + kLoopMinOffset) == 0)
            walk(NextNodeOf(next));
        }
        break;
      case opLoop:
      case opLoopLazy:
        goOn = true;
        break;
      case opAlternative:
        if (next == nullptr || OpcodeOf(next) != opAlternative) {
          node = arg; // a lone alternative: its own chain
          continue;
        }
        for (const char* alternative = node;
             alternative != nullptr && OpcodeOf(alternative) == opAlternative;
             alternative = NextNodeOf(alternative))
          walk(OperandOf(alternative));
        break;
      default:
        if (IsGroupOpen(op) || IsGroupClose(op)) {
          goOn = true;
          break;
        }
        RaiseError(reExecMatchPrimMemoryCorruption);
        break;
      }
      node = goOn ? next : nullptr;
      // A chain leads into a loop end node only from the end of that loop's body, which then
      // matched empty: the matcher leaves the loop there, so the walk goes on after it.
      while (node != nullptr && (OpcodeOf(node) == opLoop || OpcodeOf(node) == opLoopLazy))
        node = NextNodeOf(node);
      if (node != nullptr && visited[static_cast<size_t>(node - program)])
        node = nullptr;
    }
  }
}
