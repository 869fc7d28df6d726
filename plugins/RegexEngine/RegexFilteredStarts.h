// Filtered starts (RegexFilteredStarts.cpp): the places whose char can begin a match and, where
// the program tells it, whose next char can stand second, both tested 16 or 32 places at a time
// (ByteClassScan.h's start filter). Entry points: SecondCharsOf (the analysis of the second
// chars; the first are the first-character set, RegexFirstChars.h), TRegexEngine::
// SearchFilteredStarts (the scan). Tests: tests/plugins/RegexEngine/RegexFilteredStartsTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

#include <optional>

namespace regex_filtered_starts {

// The chars that can stand second in a match, when every top-level alternative begins with a
// literal, a one-char node or a repeat of one; nothing for any other start.
std::optional<TRegexCharSet> SecondCharsOf(const regex_program::TCompiledProgram& program);

} // namespace regex_filtered_starts
