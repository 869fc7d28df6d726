// The shortest consumption: MinCharsBefore works out how many chars every match consumes before it
// reaches a node of the top-level chain, so that a literal there stands at least that far after
// the match's start; MinMatchLength how many every match consumes in all.
// Tests: tests/plugins/RegexEngine/RegexMinLengthTest.cpp.
#pragma once

#include <cstdint>
#include <string_view>

namespace regex_min_length {

// The fewest chars that matching consumes from `from` until it reaches `node`, where `node` lies
// on the chain that next links lead through from `from`, outside every loop and alternation (so
// every match from `from` passes it once); 0 when that cannot be told. A lower bound: a
// back-reference counts as nothing, a loop as its min iterations of its body's shortest path.
int32_t MinCharsBefore(std::string_view program, const char* from, const char* node);

// The fewest chars that every match of the program consumes, a lower bound in the same way; 0
// when a match may be empty or that cannot be told.
int32_t MinMatchLength(std::string_view program);

} // namespace regex_min_length
