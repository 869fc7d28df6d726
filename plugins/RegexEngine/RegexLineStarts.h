// Line starts (RegexLineStarts.cpp): a pattern that begins with a multi-line "^" can begin a match
// only at the subject's start and right after one of the chars after which a line starts. Entry
// points: LineStartCharsOf (the analysis), TRegexEngine::SearchLineStarts (the scan).
// Tests: tests/plugins/RegexEngine/RegexLineStartsTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

namespace regex_line_starts {

// The chars after which a pattern that begins with a multi-line "^" can begin a match (besides
// the subject's start), when there are one or two of them; count 0 otherwise.
struct TLineStartChars {
  char chars[2] = {};
  int count = 0;
};
TLineStartChars LineStartCharsOf(const regex_program::TCompiledProgram& program,
                                 const char* soleChain);

} // namespace regex_line_starts
