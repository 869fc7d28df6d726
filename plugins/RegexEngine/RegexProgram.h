// The compiled program format of TRegexEngine: the one place that states the byte layout that the
// compiler writes and the matcher, the first-character walk, the search driver and the dump read.
//
// A program is one byte array:
//   byte 0          the signature byte kProgramSignature (216);
//   bytes 1..       nodes back to back, no alignment, no padding; the node at byte 1 is always the
//                   opAlternative of the first top-level alternative.
// A node is a 5-byte header, then its operand:
//   +0  opcode      8 bits, one of TOpcode
//   +1  next        signed 32-bit little-endian offset from this node's opcode byte to the node
//                   that follows it in its chain; 0 = no next node. Negative only in opJumpBack.
//   +5  operand     per opcode (see the enum).
// Invariants the readers rely on:
//   - a simple repeat's operand (opStar ... opBracesLazy) is exactly one simple node whose next is
//   0;
//   - the operand of a complex repeat (the greedy loop shapes and opLoopEntry/opLoop) that can run
//     more than once is a capturing group or a single node that always consumes a char, so an
//     iteration that consumed nothing is seen from the group's registers (see the matcher);
//   - every next offset stays inside the array.
#pragma once

#include <cstdint>
#include <cstring>

namespace regex_program {

enum TOpcode : uint8_t {
  opEnd = 0,         // end of the program: the match has succeeded
  opInputStart = 1,  // the position is the start of the subject
  opInputEnd = 2,    // the position is the end of the subject
  opAnyChar = 3,     // any one char except the terminating NUL
  opAlternative = 6, // one alternative; operand: the chain right after it; next: next alternative
  opJumpBack = 7,    // matches the empty string; its next leads backwards to close a loop
  opLiteral = 8,     // the operand chars (NUL-terminated), compared exactly
  opEmpty = 9,       // matches the empty string
  opStar = 10,       // greedy repeat of the operand simple node, 0 or more times
  opPlus = 11,       // greedy repeat of the operand simple node, 1 or more times
  opDigit = 12,      // one char '0' to '9'
  opNotDigit = 13,   // one char that is neither NUL nor '0' to '9'
  opBraces = 18,     // min (32), max (32), simple node: greedy repeat, min to max times
  opComment = 19,    // matches the empty string; left by comments, modifiers, white space
  opLiteralNoCase = 20,   // the operand chars as written, each compared exactly or via SwapCase
  opLoopEntry = 23,       // opens a loop over a complex operand; next leads to its loop end node
  opLoop = 24,            // min, max, back offset: greedy end of a loop over a complex operand
  opAnyOfTiny = 25,       // one char equal to one of the 3 operand chars
  opNoneOfTiny = 26,      // one char that is neither NUL nor one of the 3 operand chars
  opAnyOfSet = 27,        // 32-byte 256-bit set: one char (never NUL) that is in the set
  opBackRef = 28,         // 1-byte group number: the text the group matched, compared exactly
  opBackRefNoCase = 29,   // 1-byte group number: the group's text, compared exactly or via SwapCase
  opStarLazy = 30,        // non-greedy repeat of the operand simple node, 0 or more times
  opPlusLazy = 31,        // non-greedy repeat of the operand simple node, 1 or more times
  opBracesLazy = 32,      // min, max, simple node: non-greedy repeat, min to max times
  opLoopLazy = 33,        // min, max, back offset: non-greedy end of a loop over a complex operand
  opLineStart = 34,       // the position is at a line start (multi-line mode)
  opLineEnd = 35,         // the position is at a line end (multi-line mode)
  opAnyButSeparator = 36, // any one char except NUL and a line separator
  opWordBoundary = 37,    // a word boundary
  opNotWordBoundary = 38, // not a word boundary
  opOpen = 39,            // opOpen + n (n = 1..14): start of capturing group n; 39 itself is unused
  opClose = 54,           // opClose + n (n = 1..14): end of capturing group n; 54 itself is unused
};

constexpr uint8_t kProgramSignature = 216;
constexpr int kMaxGroups = 15;    // group 0 (the whole match) and the capturing groups 1..14
constexpr int kMaxLoopDepth = 10; // complex loops active inside one another
constexpr int32_t kUnboundedMax = 2147483646; // max of "*", "+" and «{n,}» in braces operands
constexpr int32_t kMaxBraceDigits = 8;

// Node layout.
constexpr int kOpcodeOffset = 0;
constexpr int kNextOffset = 1;
constexpr int kNodeHeaderSize = 5;
constexpr int kOperandOffset = kNodeHeaderSize;
// Braces nodes: min and max after the header, then the operand node.
constexpr int kBracesMinOffset = kOperandOffset;
constexpr int kBracesMaxOffset = kOperandOffset + 4;
constexpr int kBracesHeaderSize = kNodeHeaderSize + 8;
// Loop end nodes: min, max and the (negative) back offset to the first node of the body.
constexpr int kLoopMinOffset = kOperandOffset;
constexpr int kLoopMaxOffset = kOperandOffset + 4;
constexpr int kLoopBackOffset = kOperandOffset + 8;
constexpr int kLoopOperandSize = 12;
constexpr int kTinySetSize = 3;
constexpr int kCharSetSize = 32;

static_assert(kNodeHeaderSize == 5, "node header: opcode and 32-bit next");
static_assert(kBracesHeaderSize == 13, "braces header: node header, min and max");
static_assert(kProgramSignature == 216, "program signature byte");
static_assert(opOpen + 14 == 53 && opClose + 14 == 68, "group opcodes end at 68");

// 32-bit little-endian values at any byte offset.
inline int32_t ReadInt32(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 |
                              static_cast<uint32_t>(b[3]) << 24);
}

inline void WriteInt32(char* at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  at[0] = static_cast<char>(v & 0xFF);
  at[1] = static_cast<char>((v >> 8) & 0xFF);
  at[2] = static_cast<char>((v >> 16) & 0xFF);
  at[3] = static_cast<char>((v >> 24) & 0xFF);
}

inline uint8_t OpcodeOf(const char* node) {
  return static_cast<uint8_t>(node[kOpcodeOffset]);
}
inline int32_t NextOffsetOf(const char* node) {
  return ReadInt32(node + kNextOffset);
}

// The node that a node's next field leads to, or nullptr when it has none.
inline const char* NextNodeOf(const char* node) {
  const int32_t offset = NextOffsetOf(node);
  return offset == 0 ? nullptr : node + offset;
}

// Whether char c is in a 256-bit set operand (bit c mod 8 of byte c div 8).
inline bool SetOperandHas(const char* set, unsigned char c) {
  return (static_cast<unsigned char>(set[c >> 3]) >> (c & 7)) & 1;
}
inline const char* OperandOf(const char* node) {
  return node + kOperandOffset;
}

inline bool IsGroupOpen(uint8_t op) {
  return op > opOpen && op <= opOpen + 14;
}
inline bool IsGroupClose(uint8_t op) {
  return op > opClose && op <= opClose + 14;
}

// The single simple node inside a simple repeat (5 bytes in, 13 for the braces forms).
inline const char* RepeatOperandOf(const char* node) {
  const uint8_t op = OpcodeOf(node);
  return node + (op == opBraces || op == opBracesLazy ? kBracesHeaderSize : kNodeHeaderSize);
}

// The first node of a complex loop's body, from its loop end node.
inline const char* LoopBodyOf(const char* loopNode) {
  return loopNode + ReadInt32(loopNode + kLoopBackOffset);
}

} // namespace regex_program
