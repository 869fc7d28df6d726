// Class runs (RegexClassRuns.cpp): a pattern that begins with a repeat of at least m chars of one
// class, such as «\b[0-9a-f]{16}», can begin a match only where m chars of that class stand.
// Entry points: LeadingClassRunOf (the analysis), TRegexEngine::SearchClassRuns (the scan).
// Tests: tests/plugins/RegexEngine/RegexClassRunsTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

#include <cstdint>

namespace regex_class_runs {

// A pattern that begins with a repeat of at least `min` chars of one class (of a one-char
// node): a match begins where `min` chars of the class stand. min 0: none.
struct TLeadingClassRun {
  int32_t min = 0;
  TRegexCharSet chars;
};
TLeadingClassRun LeadingClassRunOf(const regex_program::TCompiledProgram& program,
                                   const char* soleChain);

} // namespace regex_class_runs
