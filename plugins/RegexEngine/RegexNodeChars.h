// The chars of program nodes, as the analyses of a compiled program read them: what a node
// consumes, whether it can consume a line break, the chars that can begin a match from some nodes,
// and a few facts about char sets (their size, their expected share of a text's bytes).
// Entry points: AddConsumedChars, FirstCharsFrom. Tests: RegexPrefilterTest.cpp, RegexPlanTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

#include <optional>
#include <span>

namespace regex_node_chars {

using regex_program::TCharSettings;
using regex_program::TCompiledProgram;

// Adds the chars that the node can consume; false when the node is none that this states (an
// alternation, a loop, a back-reference, the separator test).
bool AddConsumedChars(const TCharSettings& chars, const char* node, TRegexCharSet& into);

// Whether the node can consume a CR or an LF, as its line-break fact says.
bool NodeConsumesLineBreak(const TCharSettings& chars, const char* node);

// The chars with which a match that begins at one of the start nodes can begin (FirstCharsOf);
// nothing when the program is corrupt.
std::optional<TRegexCharSet> FirstCharsFrom(const TCompiledProgram& program,
                                            std::span<const char* const> starts);

// The first node of a chain that can consume a char: the nodes before it match the empty string
// and only restrict where a match may be.
const char* FirstConsumingNode(const char* node);
bool IsZeroWidth(uint8_t op);
// A literal node with at least one char.
bool IsLiteralNode(const char* node);
// Whether the node is one char: a one-char node or a literal of one char.
bool IsOneCharNode(const char* node);

// How common (byte_scan::kByteCommonness) the most common char of the set is; NUL, the end,
// is left out.
unsigned char MostCommon(const TRegexCharSet& set);
// The expected share of a text's bytes that are one of the chars (ByteRarity.h).
double ShareOfChars(const TRegexCharSet& set);

} // namespace regex_node_chars
