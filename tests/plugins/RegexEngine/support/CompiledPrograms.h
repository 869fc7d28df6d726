// The compiled program of a pattern as a value of its own, for the tests of the parts that read a
// program without an engine around it (the automaton's NFA and DFA). Entry point: ProgramOf. Used
// by RegexDfaNfaTest, RegexDfaByteClassesTest and RegexLazyDfaTest.
#pragma once

#include "RegexCompiledProgram.h"

#include <string>

// The program of the pattern under the modifier letters and the char settings given (the
// engine's defaults otherwise), with the default case swap.
regex_program::TCompiledProgram ProgramOf(const std::string& pattern, const std::string& flags = "",
                                          const std::string& lineBreaks = "\r\n",
                                          const std::string& pairedSeparator = "\r\n");
