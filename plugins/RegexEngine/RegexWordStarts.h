// Word starts (RegexWordStarts.cpp): a pattern that begins with "\b" and whose every first char is
// a word char can begin a match only where a word begins. Entry points: WordStartsOf (the
// analysis), TRegexEngine::SearchWordStarts (the scan).
// Tests: tests/plugins/RegexEngine/RegexWordStartsTest.cpp.
#pragma once

#include "ByteClassScan.h"
#include "RegexCompiledProgram.h"

namespace regex_word_starts {

// `only`: a match begins only at a word start. `filter` (when filterSet) finds the pairs of a
// char before a word start and a first char.
struct TWordStarts {
  bool only = false;
  bool filterSet = false;
  byte_class_scan::TStartFilter filter;
};

TWordStarts WordStartsOf(const regex_program::TCompiledProgram& program, const char* soleChain,
                         const TRegexCharSet& firstChars);

} // namespace regex_word_starts
