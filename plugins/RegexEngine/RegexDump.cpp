// DumpRegexProgram: a readable listing of a compiled program, one line per node in array order,
// for rxtool --dump and the compiler tests. It trusts nothing in the bytes: every offset is checked
// against the program's length. Covered by tests/plugins/RegexEngine/RegexCompilerTest.cpp.
//
// Line format:  OFFSET NAME NEXT [OPERAND]
//   OFFSET   the node's byte offset in the program
//   NAME     the opcode's name; groups are opOpen1..opOpen14 and opClose1..opClose14
//   NEXT     "->T" with T the absolute offset of the next node, or "-" when there is none
//   OPERAND  literal text and tiny sets in double quotes ("ab", "abb"), bytes outside printable
//            ASCII and the chars " and \ escaped as \xHH, \" and \\; 256-bit sets as a range list
//            such as [0-9A-Za-z_]; counts as {min,max} with "inf" for the unbounded max; a loop's
//            body as "body T"; a back-reference as \N
// The simple node inside a repeat node follows on its own line, indented by two spaces. A defect
// gives a line that begins with "! ": a bad signature, an unknown opcode or a node cut off by the
// end of the program ends the listing there; a next field that leads outside the program is
// marked after its node's line, and the listing goes on.
#include "RegexEngine.h"
#include "RegexProgram.h"

#include <cstring>

using namespace regex_program;

namespace {

// The name of the opcode; groups carry their number. Empty for a value that is no opcode.
std::string NodeName(uint8_t op) {
  const char* name = FactsOf(op).name;
  if (name == nullptr)
    return std::string();
  if (IsGroupOpen(op))
    return name + std::to_string(op - opOpen);
  if (IsGroupClose(op))
    return name + std::to_string(op - opClose);
  return name;
}

std::string HexByte(unsigned char c) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("\\x") + digits[c >> 4] + digits[c & 15];
}

std::string QuotedChar(unsigned char c) {
  if (c == '"' || c == '\\')
    return std::string("\\") + static_cast<char>(c);
  if (c < 0x20 || c > 0x7E)
    return HexByte(c);
  return std::string(1, static_cast<char>(c));
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text)
    out += QuotedChar(static_cast<unsigned char>(c));
  return out + "\"";
}

std::string SetChar(unsigned char c) {
  if (c == ']' || c == '\\' || c == '-' || c == '^')
    return std::string("\\") + static_cast<char>(c);
  if (c < 0x20 || c > 0x7E)
    return HexByte(c);
  return std::string(1, static_cast<char>(c));
}

// Runs of three or more members as first-last, shorter runs char by char.
std::string RangeList(const char* bits) {
  TRegexCharSet set;
  std::memcpy(set.bits, bits, sizeof set.bits);
  std::string out = "[";
  for (int c = 0; c < 256;) {
    if (!set.Has(static_cast<unsigned char>(c))) {
      ++c;
      continue;
    }
    int last = c;
    while (last < 255 && set.Has(static_cast<unsigned char>(last + 1)))
      ++last;
    if (last - c >= 2) {
      out +=
          SetChar(static_cast<unsigned char>(c)) + "-" + SetChar(static_cast<unsigned char>(last));
    } else {
      for (int m = c; m <= last; ++m)
        out += SetChar(static_cast<unsigned char>(m));
    }
    c = last + 1;
  }
  return out + "]";
}

std::string Count(int32_t value) {
  return value == kUnboundedMax ? std::string("inf") : std::to_string(value);
}

std::string MinMax(const char* at) {
  std::string text = "{";
  text += Count(ReadInt32(at));
  text += ',';
  text += Count(ReadInt32(at + 4));
  text += '}';
  return text;
}

// The walk over the nodes in array order.
class TProgramDumper {
public:
  explicit TProgramDumper(std::string_view program) : program(program) {}

  std::string Run() {
    if (program.empty())
      return "! empty program\n";
    if (static_cast<unsigned char>(program[0]) != kProgramSignature)
      return "! bad signature " + HexByte(static_cast<unsigned char>(program[0])) +
             ", expected \\xD8\n";
    bool operandLine = false;
    for (size_t at = 1; at < program.size();) {
      const size_t size = DumpNode(at, operandLine);
      if (size == 0)
        break;
      operandLine = !operandLine && IsSimpleRepeat(static_cast<uint8_t>(program[at]));
      at += size;
    }
    return out;
  }

private:
  // Writes the node's line and gives its size in bytes; 0 when the listing cannot go on.
  size_t DumpNode(size_t at, bool operandLine) {
    const size_t available = program.size() - at;
    if (available < static_cast<size_t>(kNodeHeaderSize))
      return Defect(at, "node header cut off by the end of the program");
    const char* node = program.data() + at;
    const uint8_t op = OpcodeOf(node);
    const std::string name = NodeName(op);
    if (name.empty())
      return Defect(at, "unknown opcode " + std::to_string(op));

    std::string operand;
    const size_t size = OperandText(op, at, operand);
    if (size == 0 || size > available)
      return Defect(at, name + " cut off by the end of the program");

    const int32_t next = NextOffsetOf(node);
    const long long target = static_cast<long long>(at) + next;
    out += std::string(operandLine ? "  " : "") + std::to_string(at) + " " + name + " " +
           (next == 0 ? std::string("-") : "->" + std::to_string(target));
    if (!operand.empty())
      out += " " + operand;
    out += "\n";
    if (next != 0 && (target <= 0 || target >= static_cast<long long>(program.size())))
      out += "! " + std::to_string(at) + ": next leads outside the program\n";
    return size;
  }

  // The operand's text and the node's size (a repeat's simple node has a line of its own); 0
  // when the operand runs past the end of the program.
  size_t OperandText(uint8_t op, size_t at, std::string& operand) const {
    const char* data = program.data() + at + kOperandOffset;
    const size_t room = program.size() - at - kOperandOffset;
    const TOperandKind kind = FactsOf(op).operand;
    size_t operandSize = static_cast<size_t>(FixedOperandSize(kind));
    size_t textLength = 0;
    if (kind == okText) {
      const void* terminator = std::memchr(data, '\0', room);
      if (terminator == nullptr)
        return 0;
      textLength = static_cast<size_t>(static_cast<const char*>(terminator) - data);
      operandSize = TextOperandSize(textLength);
    }
    if (operandSize > room)
      return 0;
    switch (kind) {
    case okText:
      operand = Quoted(std::string_view(data, textLength));
      break;
    case okTiny:
      operand = Quoted(std::string_view(data, kTinySetSize));
      break;
    case okSet:
      operand = RangeList(data);
      break;
    case okGroup:
      operand = '\\';
      operand += std::to_string(static_cast<unsigned char>(data[0]));
      break;
    case okCounts:
      operand = MinMax(data);
      break;
    case okLoop:
      operand = MinMax(data) + " body " +
                std::to_string(static_cast<long long>(at) +
                               ReadInt32(program.data() + at + kLoopBackOffset));
      break;
    case okNone:
      break;
    }
    return kNodeHeaderSize + operandSize;
  }

  size_t Defect(size_t at, const std::string& what) {
    out += "! " + std::to_string(at) + ": " + what + "\n";
    return 0;
  }

  std::string_view program;
  std::string out;
};

} // namespace

std::string DumpRegexProgram(std::string_view program) {
  return TProgramDumper(program).Run();
}
