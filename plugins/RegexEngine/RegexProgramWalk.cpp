// The nodes of a compiled program in array order, indexed by byte offset (TProgramNodes); the
// successor walk itself is in the header (RegexProgramWalk.h).
// Tests: tests/plugins/RegexEngine/RegexProgramWalkTest.cpp.
#include "RegexProgramWalk.h"

namespace regex_program {

TProgramNodes::TProgramNodes(const char* program, int32_t size)
    : program(program), size(size), indexAt(static_cast<size_t>(size), -1) {
  ForEachNode(program, size, [&](const char* node) {
    valid = valid && FactsOf(OpcodeOf(node)).name != nullptr;
    indexAt[static_cast<size_t>(node - program)] = static_cast<int32_t>(offsets.size());
    offsets.push_back(static_cast<int32_t>(node - program));
  });
}

} // namespace regex_program
