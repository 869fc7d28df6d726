// The word-start check (RegexWordStarts.cpp): a pattern that begins with "\b" and whose every
// first char is a word char can begin a match only where a word begins, so a candidate elsewhere
// is not tried and a failed one rules out the rest of its word. Entry points: WordStartsOnlyOf
// (the analysis), TRegexEngine::AtWordStart and LastOfWordRun (the check and the skip).
// Tests: tests/plugins/RegexEngine/RegexWordStartsTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

namespace regex_word_starts {

// Whether a match of the program begins only at a word start.
bool WordStartsOnlyOf(const regex_program::TCompiledProgram& program, const char* soleChain,
                      const TRegexCharSet& firstChars);

} // namespace regex_word_starts
