// The first-character set: the chars with which a match that begins at some start nodes of a
// compiled program can begin. Entry point: FirstCharsOf (RegexFirstChars.cpp).
// Tests: tests/plugins/RegexEngine/RegexSearchTest.cpp, RegexPlanTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

#include <optional>
#include <span>
#include <string_view>

// The settings that the chars a match can begin with depend on: an end-of-line test takes the
// line-break chars and the first of the paired separator, a literal compared through SwapCase
// the other case of its first char (swappedCase holds SwapCase of every char).
struct TFirstCharSettings {
  const TRegexCharSet& lineBreaks;
  bool pairedSeparatorSet;
  char pairedSeparatorFirst;
  const char* swappedCase;
};

// The chars with which a match that begins at any of the start nodes of the compiled program can
// begin (NUL among them for the end of the subject), found in one walk over the nodes that the
// starts lead to (RegexFirstChars.cpp); nothing when the program is corrupt.
std::optional<TRegexCharSet> FirstCharsOf(std::string_view program,
                                          std::span<const char* const> starts,
                                          const TFirstCharSettings& settings);
