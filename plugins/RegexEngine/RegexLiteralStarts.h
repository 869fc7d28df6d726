// The scans of the literal sets (RegexLiteralStarts.cpp): the finder that LiteralSetScan.h picks
// for a set, made once per compile and held by the plan, shared by its copies. Entry points:
// FinderOf, TRegexEngine::SearchPrefixLiterals.
// Tests: tests/plugins/RegexEngine/RegexLiteralStartsTest.cpp, RegexLiteralsTest.cpp.
#pragma once

#include "LiteralSetScan.h"
#include "RegexLiterals.h"

#include <memory>

namespace regex_literal_starts {

// The finder of the set's literals (compared through `swapped` where they fold); none when the
// set is unknown or no scan takes it.
std::shared_ptr<const byte_scan::TLiteralSetFinder> FinderOf(const regex_literals::TLiteralSet& set,
                                                             const char* swapped);

} // namespace regex_literal_starts
