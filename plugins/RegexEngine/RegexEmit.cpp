// The compiler's emission layer: the two passes write through these routines only. While emitPos
// is the sizing sink, every emission just counts its bytes in programSize and links are not made;
// in the emitting pass the same calls write the bytes. Entry points: AppendNode, InsertNode and
// SetChainEnd. Covered by tests/plugins/RegexEngine/RegexCompilerTest.cpp.
#include "RegexEngine.h"
#include "RegexProgram.h"

#include <cstring>
#include <limits>

using namespace regex_program;

char* TRegexEngine::NextNode(char* node) const {
  return const_cast<char*>(NextNode(static_cast<const char*>(node)));
}

const char* TRegexEngine::NextNode(const char* node) const {
  if (node == nullptr || node == &sizingSink)
    return nullptr;
  return NextNodeOf(node);
}

// Sizing pass: the program's offsets are 32-bit, so a program that would not fit them is refused
// here rather than wrapping the count.
void TRegexEngine::CountProgramBytes(int32_t count) {
  if (programSize > std::numeric_limits<int32_t>::max() - count) {
    RaiseError(reCompRegexpTooBig);
    return;
  }
  programSize += count;
}

// Emitting pass: the buffer has exactly the size that the sizing pass counted. Both passes parse
// the same text with the same state, so they agree; a case-swap function that answers differently
// in the two passes is the one way to make them disagree, and it must not write past the buffer.
bool TRegexEngine::HasEmitRoom(int32_t count) {
  const char* end = compiling->bytes.get() + compiling->size;
  if (end - emitPos >= count)
    return true;
  RaiseError(reExecCorruptedProgram);
  return false;
}

char* TRegexEngine::AppendNode(uint8_t opcode) {
  if (InSizingPass()) {
    CountProgramBytes(kNodeHeaderSize);
    return emitPos;
  }
  if (!HasEmitRoom(kNodeHeaderSize))
    return emitPos;
  char* node = emitPos;
  node[kOpcodeOffset] = static_cast<char>(opcode);
  WriteInt32(node + kNextOffset, 0);
  emitPos += kNodeHeaderSize;
  return node;
}

void TRegexEngine::AppendByte(char b) {
  if (InSizingPass()) {
    CountProgramBytes(1);
    return;
  }
  if (!HasEmitRoom(1))
    return;
  *emitPos++ = b;
}

void TRegexEngine::AppendInt32(int32_t value) {
  if (InSizingPass()) {
    CountProgramBytes(4);
    return;
  }
  if (!HasEmitRoom(4))
    return;
  WriteInt32(emitPos, value);
  emitPos += 4;
}

// Makes room for a node of size bytes in front of the operand that starts at position and runs to
// emitPos. The operand's next offsets are relative, so they stay valid as it moves up.
void TRegexEngine::InsertNode(uint8_t opcode, char* position, int size) {
  if (InSizingPass()) {
    CountProgramBytes(size);
    return;
  }
  if (!HasEmitRoom(size))
    return;
  std::memmove(position + size, position, static_cast<size_t>(emitPos - position));
  position[kOpcodeOffset] = static_cast<char>(opcode);
  std::memset(position + 1, 0, static_cast<size_t>(size - 1));
  emitPos += size;
}

void TRegexEngine::SetChainEnd(char* node, char* target) {
  if (node == nullptr || node == &sizingSink)
    return;
  for (char* next = NextNode(node); next != nullptr; next = NextNode(node))
    node = next;
  WriteInt32(node + kNextOffset, static_cast<int32_t>(target - node));
}

// Links the end of an alternative's own chain, the one that starts right after its header.
void TRegexEngine::SetAlternativeEnd(char* node, char* target) {
  if (node == nullptr || node == &sizingSink || OpcodeOf(node) != opAlternative)
    return;
  SetChainEnd(node + kNodeHeaderSize, target);
}
