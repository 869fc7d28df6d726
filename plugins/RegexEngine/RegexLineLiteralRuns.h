// Line literal runs (RegexLineLiteralRuns.cpp): when no match crosses a line break and every match
// holds a literal of the inner set, only the stretch of each line before an occurrence of one is
// searched, with the start scan of the plan inside it. Entry points: LinePrefixOf (the analysis of
// the chars before the literal), TRegexEngine::SearchRunsWithLiteral (the scan; the literals'
// finder: RegexLiteralStarts.h). Tests: tests/plugins/RegexEngine/RegexLineLiteralRunsTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

#include <optional>

namespace regex_line_literal_runs {

// The chars that the nodes of the chain from `soleChain` up to `literalNode` take, when each of
// them is a node whose chars are known; nothing otherwise.
std::optional<TRegexCharSet> LinePrefixOf(const regex_program::TCompiledProgram& program,
                                          const char* soleChain, const char* literalNode);

} // namespace regex_line_literal_runs
