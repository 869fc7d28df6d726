// The shortest consumption (MinCharsBefore, MinMatchLength): one sweep from the last node to the
// first over the program's successor walk (RegexProgramWalk.h) gives each node the fewest chars
// that matching consumes from it on, up to opEnd or the end of the loop body it stands in; the
// difference of two nodes of one chain is what lies between them. Linear in the program. Tests:
// tests/plugins/RegexEngine/RegexMinLengthTest.cpp.
#include "RegexMinLength.h"
#include "RegexProgram.h"
#include "RegexProgramWalk.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace regex_program;

namespace regex_min_length {

namespace {

// Sums stop here: a smaller value is still a lower bound, and no product overflows.
constexpr int64_t kCap = int64_t{1} << 30;

int32_t Capped(int64_t chars) {
  return static_cast<int32_t>(std::min(chars, kCap));
}

// The fewest chars that a node which holds no other nodes consumes, as its consumes fact says.
int32_t OwnMin(const char* node) {
  switch (FactsOf(OpcodeOf(node)).consumes) {
  case cnOneChar:
    return 1;
  case cnText:
    return static_cast<int32_t>(std::strlen(OperandOf(node))); // 0 for the NUL escape
  case cnNothing:
  case cnMark:
  case cnGroupText: // a group's text may be empty
  case cnInner:
    break;
  }
  return 0;
}

class TMinSweep {
public:
  TMinSweep(const char* program, int32_t size)
      : program(program), size(size), mins(static_cast<size_t>(size), 0) {
    ForEachNodeBackwards(program, size, [&](const char* node) {
      mins[static_cast<size_t>(node - program)] = MinOf(node);
    });
  }

  // 0 for a node that is no later node of the program: nothing is known of what it consumes.
  int32_t At(const char* from, const char* node) const {
    if (node == nullptr || node <= from || node >= program + size)
      return 0;
    return mins[static_cast<size_t>(node - program)];
  }

private:
  const char* program;
  int32_t size;
  std::vector<int32_t> mins; // by byte offset; filled from the last node to the first

  int32_t MinOf(const char* node) const {
    const uint8_t op = OpcodeOf(node);
    if (FactsOf(op).name == nullptr || op == opEnd || IsLoopEnd(op) || op == opJumpBack)
      return 0; // a loop's end: its entry counts the iterations; a jump back may leave the loop
    if (op == opLoopEntry) {
      const TLoopOfEntry loop = LoopOfEntry(node);
      if (loop.loopEnd == nullptr || loop.loopEnd <= node)
        return 0;
      return Capped(int64_t{std::max(loop.min, 0)} * At(node, loop.body) + At(node, loop.exit));
    }
    // An alternative: the shortest of its chain and the alternatives after it in its list. A
    // simple repeat: its min counts of its operand. Any other node: its own chars. Then what
    // follows.
    int64_t shortestAlternative = kCap;
    int64_t own = OwnMin(node);
    int64_t after = 0;
    ForEachSuccessor(node, [&](const char* successor, TEdge edge) {
      switch (edge) {
      case edAlternative:
      case edNextAlternative:
        shortestAlternative = std::min<int64_t>(shortestAlternative, At(node, successor));
        break;
      case edRepeatOperand:
        own = int64_t{std::max(SimpleRepeatOf(node).min, 0)} * OwnMin(successor);
        break;
      case edNext:
        after = At(node, successor);
        break;
      case edLoopBody:
      case edJumpBack:
        break;
      }
    });
    return Capped(op == opAlternative ? shortestAlternative : own + after);
  }
};

} // namespace

int32_t MinCharsBefore(std::string_view program, const char* from, const char* node) {
  const TMinSweep sweep(program.data(), static_cast<int32_t>(program.size()));
  const int32_t total = sweep.At(program.data(), from);
  const int32_t rest = sweep.At(program.data(), node);
  // Along one chain each node adds its own to what follows it, so the difference is the nodes
  // between; a capped total only makes it smaller.
  return total >= kCap ? 0 : std::max(total - rest, 0);
}

int32_t MinMatchLength(std::string_view program) {
  const TMinSweep sweep(program.data(), static_cast<int32_t>(program.size()));
  // Every match runs from the first node, after the signature byte, to opEnd.
  return sweep.At(program.data(), program.data() + 1);
}

} // namespace regex_min_length
