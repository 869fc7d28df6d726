// The longest-attempt bound of a compiled program: how many chars past its start any attempt can
// look at, or -1 when no bound is known (RegexMatchLength.cpp says how it is found).
// Entry point: MaxMatchLength. Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

#include <cstdint>

namespace regex_match_length {

int32_t MaxMatchLength(const regex_program::TCompiledProgram& program);

} // namespace regex_match_length
