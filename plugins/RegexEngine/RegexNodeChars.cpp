// The chars of program nodes for the analyses (RegexNodeChars.h): what a node consumes, its line
// breaks, the first chars from some nodes, and the size and share of a char set.
// Entry points: AddConsumedChars, FirstCharsFrom. Tests: RegexPrefilterTest.cpp, RegexPlanTest.cpp.
#include "RegexNodeChars.h"
#include "ByteRarity.h"
#include "RegexFirstChars.h"
#include "RegexProgram.h"

#include <algorithm>

using namespace regex_program;

namespace regex_node_chars {

namespace {

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

} // namespace

bool IsZeroWidth(uint8_t op) {
  return FactsOf(op).consumes == cnMark;
}

const char* FirstConsumingNode(const char* node) {
  while (node != nullptr && IsZeroWidth(OpcodeOf(node)))
    node = NextNodeOf(node);
  return node;
}

bool IsLiteralNode(const char* node) {
  const uint8_t op = OpcodeOf(node);
  return (op == opLiteral || op == opLiteralNoCase) && OperandOf(node)[0] != '\0';
}

bool IsOneCharNode(const char* node) {
  return FactsOf(OpcodeOf(node)).charTest != ctNone ||
         (IsLiteralNode(node) && OperandOf(node)[1] == '\0');
}

bool AddConsumedChars(const TCharSettings& chars, const char* node, TRegexCharSet& into) {
  const uint8_t op = OpcodeOf(node);
  if (IsZeroWidth(op))
    return true;
  const TOpcodeFacts& facts = FactsOf(op);
  if (facts.charTest != ctNone) {
    for (int c = 1; c < 256; ++c)
      if (CharTestTakes(facts.charTest, OperandOf(node), static_cast<unsigned char>(c)))
        into.Add(static_cast<unsigned char>(c));
    return true;
  }
  if (op == opLiteral || op == opLiteralNoCase) {
    for (const char* c = OperandOf(node); *c != '\0'; ++c) {
      into.Add(static_cast<unsigned char>(*c));
      if (op == opLiteralNoCase)
        into.Add(static_cast<unsigned char>(chars.SwapCase(*c)));
    }
    return true;
  }
  if (IsSimpleRepeat(op) && !IsBackRef(OpcodeOf(RepeatOperandOf(node))))
    return AddConsumedChars(chars, RepeatOperandOf(node), into);
  return false;
}

bool NodeConsumesLineBreak(const TCharSettings& chars, const char* node) {
  const TOpcodeFacts& facts = FactsOf(OpcodeOf(node));
  const char* operand = OperandOf(node);
  switch (facts.lineBreak) {
  case lbNever:
    return false;
  case lbSettings:
    return !chars.lineBreaks.Has('\r') || !chars.lineBreaks.Has('\n');
  case lbByChars:
    break;
  }
  if (facts.charTest != ctNone)
    return CharTestTakes(facts.charTest, operand, '\r') ||
           CharTestTakes(facts.charTest, operand, '\n');
  for (const char* c = operand; *c != '\0'; ++c)
    if (IsLineBreak(*c) || (FoldsCase(OpcodeOf(node)) && IsLineBreak(chars.SwapCase(*c))))
      return true;
  return false;
}

std::optional<TRegexCharSet> FirstCharsFrom(const TCompiledProgram& program,
                                            std::span<const char* const> starts) {
  const TCharSettings& chars = program.chars;
  const TFirstCharSettings settings{chars.lineBreaks, chars.pairedSeparatorSet,
                                    chars.pairedSeparatorFirst, chars.swappedCase};
  return FirstCharsOf(program.Text(), starts, settings);
}

unsigned char MostCommon(const TRegexCharSet& set) {
  unsigned char most = 0;
  set.ForEach([&](unsigned char c) {
    if (c != 0)
      most = std::max(most, byte_scan::kByteCommonness[c]);
  });
  return most;
}

double ShareOfChars(const TRegexCharSet& set) {
  double share = 0;
  set.ForEach([&](unsigned char c) { share += byte_scan::ExpectedByteShare(c); });
  return share;
}

} // namespace regex_node_chars
