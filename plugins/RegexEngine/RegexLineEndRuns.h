// The line-end runs of a pattern that is a run of one class up to a multi-line "$", such as
// «[ \t]+$» (RegexLineEndRuns.cpp): the analysis gives the class, the search goes from line end to
// line end. Entry points: LineEndRunOf, TRegexEngine::SearchLineEndRuns.
// Tests: tests/plugins/RegexEngine/RegexLineEndRunsTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

#include <optional>

namespace regex_line_end_runs {

// The class of the run, when the program's sole chain is such a run; nothing otherwise.
std::optional<TRegexCharSet> LineEndRunOf(const regex_program::TCompiledProgram& program,
                                          const char* soleChain);

} // namespace regex_line_end_runs
