// The compiled program format of TRegexEngine: the one place that states the byte layout that the
// compiler writes and the matcher, the first-character walk, the search driver and the dump read,
// and the table of what each opcode is (kOpcodeRows).
//
// A program is one byte array:
//   byte 0          the signature byte kProgramSignature (216);
//   bytes 1..       nodes back to back, no alignment, no padding; the node at byte 1 is always the
//                   opAlternative of the first top-level alternative.
// A node is a 5-byte header, then its operand:
//   +0  opcode      8 bits, one of TOpcode
//   +1  next        signed 32-bit little-endian offset from this node's opcode byte to the node
//                   that follows it in its chain; 0 = no next node. Negative only in opJumpBack.
//   +5  operand     per opcode (see the enum and the table of opcode facts below).
// Invariants the readers rely on:
//   - a simple repeat's operand (opStar ... opBracesLazy) is exactly one simple node, whose next
//     is 0: a one-char node, opAnyButSeparator, a literal of one char or a back-reference;
//   - the operand of a complex repeat (the greedy loop shapes and opLoopEntry/opLoop) that can run
//     more than once is a capturing group or a single node that always consumes a char, so an
//     iteration that consumed nothing is seen from the group's registers (see the matcher);
//   - every next offset stays inside the array.
#pragma once

#include <array>
#include <cstddef>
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
constexpr int kMaxGroups = 15; // group 0 (the whole match) and the capturing groups 1..14
constexpr int kMaxCapturingGroups = kMaxGroups - 1; // opOpen + n and opClose + n, n = 1..14
constexpr int kMaxLoopDepth = 10;                   // complex loops active inside one another
// The max stored for «{n,}», and in the counted loops of a lazy "*" or "+" over a complex operand.
constexpr int32_t kUnboundedMax = 2147483646;
// The max of the simple "*" and "+" repeats, which store no counts.
constexpr int32_t kSimpleRepeatMax = 2147483647;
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
static_assert(opOpen + kMaxCapturingGroups == 53 && opClose + kMaxCapturingGroups == 68,
              "group opcodes end at 68");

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

// --- What each opcode is ---------------------------------------------------------------------
// The one table of opcode facts. The matcher, the first-character walk, the prefilters and the
// dump learn from it what a node is; only the matcher's switch adds how each node matches. A new
// opcode is a row here and a case there.

// The operand after a node's header; FixedOperandSize gives its size, a text is measured.
enum TOperandKind : uint8_t {
  okNone,   // none (an alternative's chain and a repeat's simple node are nodes of their own)
  okText,   // chars, then a NUL; the empty text of a NUL escape keeps the escaped NUL as well
  okTiny,   // kTinySetSize chars
  okSet,    // a 256-bit set of kCharSetSize bytes
  okGroup,  // one byte: the group number of a back-reference
  okCounts, // min and max of a braces repeat; its simple node follows
  okLoop,   // min, max and the back offset of a loop end node
};

// The test of a one-char node: whether it takes the char under the position. Every one-char
// node refuses the subject's terminating NUL before its test is asked.
enum TCharTest : uint8_t {
  ctNone,     // not a one-char node
  ctAny,      // any char
  ctDigit,    // '0' to '9'
  ctNotDigit, // any char but '0' to '9'
  ctTiny,     // one of the 3 operand chars
  ctNotTiny,  // none of the 3 operand chars
  ctSet,      // a member of the operand set
};

// The chars with which a match that begins at the node can begin (the first-character walk).
enum TFirstChars : uint8_t {
  fcPassOn,  // it matches the empty string without a look at the char: what follows decides
  fcAny,     // any char, the end included
  fcTest,    // the chars that its char test takes
  fcText,    // the first char of its text, and that char's other case when it folds case
  fcEnd,     // the end of the subject (NUL) only
  fcLineEnd, // the end, the line-break chars and the first char of the paired separator
  fcWalk,    // a repeat, a loop or an alternation: the walk follows the nodes inside
};

// Whether the node can consume a CR or an LF (the prefilters' one-line test).
enum TLineBreakUse : uint8_t {
  lbNever,    // it consumes nothing of its own (a back-reference takes what others took)
  lbByChars,  // when its char test takes CR or LF, or its text holds one (in either case)
  lbSettings, // opAnyButSeparator: when CR or LF is not among the line-break chars
};

// The simple repeats, whose operand is the one simple node after their own operand.
enum TRepeatForm : uint8_t {
  rfNone,   // not a simple repeat
  rfStar,   // 0 to kSimpleRepeatMax times
  rfPlus,   // 1 to kSimpleRepeatMax times
  rfBraces, // min to max times, as its okCounts operand says
};

// What the node itself consumes, when matching passes it.
enum TConsumes : uint8_t {
  cnNothing,   // no char: it tests the position, ends the program or closes a loop
  cnMark,      // no char, and matching goes on with its next node whatever the char there is,
               // when the position passes its test: a start, a boundary, a group mark, a comment
  cnOneChar,   // exactly one char
  cnText,      // its text's chars, compared one by one
  cnGroupText, // the text that a group took (a back-reference): any number of chars
  cnInner,     // what the nodes inside it consume (a repeat, a loop, an alternation)
};

// Traits, a bit set.
constexpr uint8_t kLazy = 1;   // a repeat or loop end that tries the fewest iterations first
constexpr uint8_t kNoCase = 2; // compares through SwapCase

struct TOpcodeFacts {
  uint8_t opcode;
  TOperandKind operand;
  TCharTest charTest;
  TFirstChars firstChars;
  TLineBreakUse lineBreak;
  TRepeatForm repeat;
  uint8_t traits;
  TConsumes consumes;
  const char* name; // nullptr: the value is no opcode, and a program that holds it is corrupt
};

constexpr TOpcodeFacts kOpcodeRows[] = {
    // opcode, operand, char test, first chars, line break, repeat, traits, consumes, name
    {opEnd, okNone, ctNone, fcAny, lbNever, rfNone, 0, cnNothing, "opEnd"},
    {opInputStart, okNone, ctNone, fcPassOn, lbNever, rfNone, 0, cnMark, "opInputStart"},
    {opInputEnd, okNone, ctNone, fcEnd, lbNever, rfNone, 0, cnNothing, "opInputEnd"},
    {opAnyChar, okNone, ctAny, fcTest, lbByChars, rfNone, 0, cnOneChar, "opAnyChar"},
    {opAlternative, okNone, ctNone, fcWalk, lbNever, rfNone, 0, cnInner, "opAlternative"},
    {opJumpBack, okNone, ctNone, fcPassOn, lbNever, rfNone, 0, cnNothing, "opJumpBack"},
    {opLiteral, okText, ctNone, fcText, lbByChars, rfNone, 0, cnText, "opLiteral"},
    {opEmpty, okNone, ctNone, fcPassOn, lbNever, rfNone, 0, cnMark, "opEmpty"},
    {opStar, okNone, ctNone, fcWalk, lbNever, rfStar, 0, cnInner, "opStar"},
    {opPlus, okNone, ctNone, fcWalk, lbNever, rfPlus, 0, cnInner, "opPlus"},
    {opDigit, okNone, ctDigit, fcTest, lbByChars, rfNone, 0, cnOneChar, "opDigit"},
    {opNotDigit, okNone, ctNotDigit, fcTest, lbByChars, rfNone, 0, cnOneChar, "opNotDigit"},
    {opBraces, okCounts, ctNone, fcWalk, lbNever, rfBraces, 0, cnInner, "opBraces"},
    {opComment, okNone, ctNone, fcPassOn, lbNever, rfNone, 0, cnMark, "opComment"},
    {opLiteralNoCase, okText, ctNone, fcText, lbByChars, rfNone, kNoCase, cnText,
     "opLiteralNoCase"},
    {opLoopEntry, okNone, ctNone, fcWalk, lbNever, rfNone, 0, cnInner, "opLoopEntry"},
    {opLoop, okLoop, ctNone, fcPassOn, lbNever, rfNone, 0, cnNothing, "opLoop"},
    {opAnyOfTiny, okTiny, ctTiny, fcTest, lbByChars, rfNone, 0, cnOneChar, "opAnyOfTiny"},
    {opNoneOfTiny, okTiny, ctNotTiny, fcTest, lbByChars, rfNone, 0, cnOneChar, "opNoneOfTiny"},
    {opAnyOfSet, okSet, ctSet, fcTest, lbByChars, rfNone, 0, cnOneChar, "opAnyOfSet"},
    {opBackRef, okGroup, ctNone, fcAny, lbNever, rfNone, 0, cnGroupText, "opBackRef"},
    {opBackRefNoCase, okGroup, ctNone, fcAny, lbNever, rfNone, kNoCase, cnGroupText,
     "opBackRefNoCase"},
    {opStarLazy, okNone, ctNone, fcWalk, lbNever, rfStar, kLazy, cnInner, "opStarLazy"},
    {opPlusLazy, okNone, ctNone, fcWalk, lbNever, rfPlus, kLazy, cnInner, "opPlusLazy"},
    {opBracesLazy, okCounts, ctNone, fcWalk, lbNever, rfBraces, kLazy, cnInner, "opBracesLazy"},
    {opLoopLazy, okLoop, ctNone, fcPassOn, lbNever, rfNone, kLazy, cnNothing, "opLoopLazy"},
    {opLineStart, okNone, ctNone, fcPassOn, lbNever, rfNone, 0, cnMark, "opLineStart"},
    {opLineEnd, okNone, ctNone, fcLineEnd, lbNever, rfNone, 0, cnNothing, "opLineEnd"},
    {opAnyButSeparator, okNone, ctNone, fcAny, lbSettings, rfNone, 0, cnOneChar,
     "opAnyButSeparator"},
    {opWordBoundary, okNone, ctNone, fcPassOn, lbNever, rfNone, 0, cnMark, "opWordBoundary"},
    {opNotWordBoundary, okNone, ctNone, fcPassOn, lbNever, rfNone, 0, cnMark, "opNotWordBoundary"},
};
// The rows of opOpen + n and opClose + n: they match the empty string (and set a register); the
// dump appends n to the name.
constexpr TOpcodeFacts GroupRow(int op, const char* name) {
  return {static_cast<uint8_t>(op), okNone, ctNone, fcPassOn, lbNever, rfNone, 0, cnMark, name};
}

constexpr std::array<TOpcodeFacts, 256> MakeOpcodeFacts() {
  std::array<TOpcodeFacts, 256> facts{};
  for (int op = 0; op < 256; ++op)
    facts[op] = {
        static_cast<uint8_t>(op), okNone, ctNone, fcPassOn, lbNever, rfNone, 0, cnNothing, nullptr};
  for (const TOpcodeFacts& row : kOpcodeRows)
    facts[row.opcode] = row;
  for (int n = 1; n <= kMaxCapturingGroups; ++n) {
    facts[opOpen + n] = GroupRow(opOpen + n, "opOpen");
    facts[opClose + n] = GroupRow(opClose + n, "opClose");
  }
  return facts;
}

inline constexpr std::array<TOpcodeFacts, 256> kOpcodeFacts = MakeOpcodeFacts();

constexpr const TOpcodeFacts& FactsOf(uint8_t op) {
  return kOpcodeFacts[op];
}

// The columns agree with one another: a char test, and only a char test, gives the first chars
// of a one-char node; a text, and only a text, those of a literal; a simple repeat has its
// operand walked; a braces repeat carries counts; what a node consumes agrees with its operand
// and its first chars.
constexpr bool OpcodeFactsAgree() {
  for (const TOpcodeFacts& f : kOpcodeFacts) {
    if ((f.firstChars == fcTest) != (f.charTest != ctNone) ||
        (f.firstChars == fcText) != (f.operand == okText) ||
        (f.repeat != rfNone && f.firstChars != fcWalk) ||
        (f.repeat == rfBraces) != (f.operand == okCounts) ||
        (f.lineBreak == lbByChars) != (f.charTest != ctNone || f.operand == okText) ||
        (f.charTest != ctNone && f.consumes != cnOneChar) ||
        (f.operand == okText) != (f.consumes == cnText) ||
        (f.operand == okGroup) != (f.consumes == cnGroupText) ||
        (f.firstChars == fcWalk) != (f.consumes == cnInner) ||
        (f.consumes == cnMark && f.firstChars != fcPassOn))
      return false;
  }
  return true;
}
static_assert(OpcodeFactsAgree(), "opcode facts contradict one another");
static_assert(FactsOf(opOpen).name == nullptr && FactsOf(opClose).name == nullptr &&
                  FactsOf(opClose + kMaxCapturingGroups + 1).name == nullptr,
              "opOpen and opClose themselves and the values above the groups are no opcodes");

// The size of an operand that its kind fixes, by TOperandKind (0 for a text, which is measured).
constexpr int kFixedOperandSizes[] = {
    0, 0, kTinySetSize, kCharSetSize, 1, kBracesHeaderSize - kNodeHeaderSize, kLoopOperandSize};
static_assert(std::size(kFixedOperandSizes) == okLoop + 1, "one size per operand kind");

constexpr int FixedOperandSize(TOperandKind kind) {
  return kFixedOperandSizes[kind];
}

// The bytes a text of `length` chars takes: its chars and the NUL. The empty text (a NUL escape)
// keeps the escaped NUL as well.
constexpr size_t TextOperandSize(size_t length) {
  return length == 0 ? 2 : length + 1;
}

inline uint8_t OpcodeOf(const char* node) {
  return static_cast<uint8_t>(node[kOpcodeOffset]);
}
inline int32_t NextOffsetOf(const char* node) {
  return ReadInt32(node + kNextOffset);
}
inline const char* OperandOf(const char* node) {
  return node + kOperandOffset;
}

// The node that a node's next field leads to, or nullptr when it has none.
inline const char* NextNodeOf(const char* node) {
  const int32_t offset = NextOffsetOf(node);
  return offset == 0 ? nullptr : node + offset;
}

// The first node from `node` on that is no comment, or nullptr: a comment matches the empty
// string wherever it stands, so the analyses of a chain's start look past it.
inline const char* PastComments(const char* node) {
  while (node != nullptr && OpcodeOf(node) == opComment)
    node = NextNodeOf(node);
  return node;
}

inline bool IsAlternative(const char* node) {
  return node != nullptr && OpcodeOf(node) == opAlternative;
}

inline bool IsLazy(uint8_t op) {
  return (FactsOf(op).traits & kLazy) != 0;
}

inline bool FoldsCase(uint8_t op) {
  return (FactsOf(op).traits & kNoCase) != 0;
}

inline bool IsBackRef(uint8_t op) {
  return FactsOf(op).operand == okGroup;
}

// opLoop and opLoopLazy, the nodes that end a complex loop.
inline bool IsLoopEnd(uint8_t op) {
  return FactsOf(op).operand == okLoop;
}

inline bool IsGroupOpen(uint8_t op) {
  return op > opOpen && op <= opOpen + kMaxCapturingGroups;
}
inline bool IsGroupClose(uint8_t op) {
  return op > opClose && op <= opClose + kMaxCapturingGroups;
}

// The node that matching reaches from `node` once it has passed the nodes that always go on
// without a choice, without moving the position and without a look at the subject: group opens
// and closes (their only effect, a register, is undone by their own frame when what follows
// fails), opComment, opEmpty and a lone opAlternative (its own chain). A shortcut that asks what
// the char under the position must be for a try to get anywhere may look at this node instead.
// nullptr stays nullptr; every such node's next leads forwards, so the walk ends.
inline const char* PastGroupMarks(const char* node) {
  while (node != nullptr) {
    const uint8_t op = OpcodeOf(node);
    const char* next = NextNodeOf(node);
    if (op == opAlternative && !IsAlternative(next))
      node = OperandOf(node);
    else if (IsGroupOpen(op) || IsGroupClose(op) || op == opComment || op == opEmpty)
      node = next;
    else
      return node;
  }
  return node;
}

// The node's own bytes: its header and operand, without a simple repeat's node.
inline int32_t OwnSizeOf(const char* node) {
  const TOpcodeFacts& facts = FactsOf(OpcodeOf(node));
  if (facts.operand == okText)
    return kNodeHeaderSize + static_cast<int32_t>(TextOperandSize(std::strlen(OperandOf(node))));
  return kNodeHeaderSize + FixedOperandSize(facts.operand);
}

// --- Simple repeats ---

inline bool IsSimpleRepeat(uint8_t op) {
  return FactsOf(op).repeat != rfNone;
}

// The single simple node inside a simple repeat, right after the repeat's own bytes.
inline const char* RepeatOperandOf(const char* node) {
  return node + kNodeHeaderSize + FixedOperandSize(FactsOf(OpcodeOf(node)).operand);
}

// A simple repeat's operand, counts and order of tries, read with one look at the table.
struct TSimpleRepeat {
  const char* operand;
  int32_t min;
  int32_t max;
  bool lazy;
};

inline TSimpleRepeat SimpleRepeatOf(const char* node) {
  const TOpcodeFacts& facts = FactsOf(OpcodeOf(node));
  const bool braces = facts.repeat == rfBraces;
  return {node + kNodeHeaderSize + FixedOperandSize(facts.operand),
          braces ? ReadInt32(node + kBracesMinOffset) : (facts.repeat == rfPlus ? 1 : 0),
          braces ? ReadInt32(node + kBracesMaxOffset) : kSimpleRepeatMax, IsLazy(OpcodeOf(node))};
}

// The first node of a complex loop's body, from its loop end node.
inline const char* LoopBodyOf(const char* loopNode) {
  return loopNode + ReadInt32(loopNode + kLoopBackOffset);
}

// The whole node, a simple repeat's node included.
inline int32_t NodeSizeOf(const char* node) {
  const int32_t own = OwnSizeOf(node);
  return IsSimpleRepeat(OpcodeOf(node)) ? own + OwnSizeOf(node + own) : own;
}

// --- The one-char nodes ---

inline bool IsDigitChar(unsigned char c) {
  return c >= '0' && c <= '9';
}

inline bool TinyOperandHas(const char* set, unsigned char c) {
  const char ch = static_cast<char>(c);
  return ch == set[0] || ch == set[1] || ch == set[2];
}

// Whether char c is in a 256-bit set operand (bit c mod 8 of byte c div 8).
inline bool SetOperandHas(const char* set, unsigned char c) {
  return (static_cast<unsigned char>(set[c >> 3]) >> (c & 7)) & 1;
}

// Whether the char test takes c. The test alone: the refusal of the terminating NUL is the
// caller's (the first-character walk asks for NUL too, as the end of the subject).
inline bool CharTestTakes(TCharTest test, const char* operand, unsigned char c) {
  switch (test) {
  case ctAny:
    return true;
  case ctDigit:
    return IsDigitChar(c);
  case ctNotDigit:
    return !IsDigitChar(c);
  case ctTiny:
    return TinyOperandHas(operand, c);
  case ctNotTiny:
    return !TinyOperandHas(operand, c);
  case ctSet:
    return SetOperandHas(operand, c);
  case ctNone:
    break;
  }
  return false;
}

// How many of the chars from s on, at most lim of them, the char test takes one after another.
// The test is chosen once, outside the loop, so each loop runs its own test inline.
template <TCharTest kTest>
int32_t CharTestRunOf(const char* operand, const char* s, int32_t lim) {
  int32_t count = 0;
  while (count < lim && CharTestTakes(kTest, operand, static_cast<unsigned char>(s[count])))
    ++count;
  return count;
}

inline int32_t CharTestRun(TCharTest test, const char* operand, const char* s, int32_t lim) {
  switch (test) {
  case ctAny:
    return lim;
  case ctDigit:
    return CharTestRunOf<ctDigit>(operand, s, lim);
  case ctNotDigit:
    return CharTestRunOf<ctNotDigit>(operand, s, lim);
  case ctTiny:
    return CharTestRunOf<ctTiny>(operand, s, lim);
  case ctNotTiny:
    return CharTestRunOf<ctNotTiny>(operand, s, lim);
  case ctSet:
    return CharTestRunOf<ctSet>(operand, s, lim);
  case ctNone:
    break;
  }
  return 0;
}

// Whether the one-char node takes c at a position of the subject, where NUL is the end.
inline bool OneCharNodeTakes(const char* node, char c) {
  return c != '\0' && CharTestTakes(FactsOf(OpcodeOf(node)).charTest, OperandOf(node),
                                    static_cast<unsigned char>(c));
}

// --- Reading a compiled program ---

// The first node of the chain of the program's only top-level alternative, or nullptr when the
// program has two or more (the opAlternative at byte 1 then leads to another one, not to opEnd).
inline const char* SoleAlternativeChain(const char* program) {
  const char* first = program + 1;
  const char* after = NextNodeOf(first);
  return after != nullptr && OpcodeOf(after) == opEnd ? first + kNodeHeaderSize : nullptr;
}

// A literal text of a program, and whether it is compared through SwapCase.
struct TChainLiteral {
  const char* text = nullptr; // nullptr: none
  int32_t length = 0;
  bool foldsCase = false;
};

// The longest literal text on the chain that next fields lead through from `from`, a later one
// winning over an earlier one of the same length; an opLiteral text only, or an opLiteralNoCase
// text as well when `withNoCase` (the compiler's mustContain takes exact texts only, the
// prefilters, which scan for either case, take both). Every node of the chain of a sole
// alternative is passed by every match (repeats, options and alternations keep their insides off
// it), so every match contains that text. The empty text of a NUL escape is never chosen: it
// stands for the end of the subject, not for a char a subject must contain.
inline TChainLiteral LongestLiteralOnChain(const char* from, bool withNoCase) {
  TChainLiteral longest;
  for (const char* node = from; node != nullptr; node = NextNodeOf(node)) {
    const uint8_t op = OpcodeOf(node);
    if (op != opLiteral && !(withNoCase && op == opLiteralNoCase))
      continue;
    const auto nodeLength = static_cast<int32_t>(std::strlen(OperandOf(node)));
    if (nodeLength > 0 && nodeLength >= longest.length)
      longest = {OperandOf(node), nodeLength, op == opLiteralNoCase};
  }
  return longest;
}

} // namespace regex_program
