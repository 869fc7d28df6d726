// The engine's errors: the exception ERegexEngine and the table of error codes, in code order
// (their texts: TRegexEngine::ErrorText in RegexObject.cpp). Included by the engine and by the
// matcher, which raises its codes through the engine. Tests: RegexObjectTest.cpp.
#pragma once

#include <stdexcept>
#include <string>

class ERegexEngine : public std::runtime_error {
public:
  ERegexEngine(const std::string& message, int code, int patternOffset)
      : std::runtime_error(message), Code(code), PatternOffset(patternOffset) {}

  int Code;
  int PatternOffset;
};

// Error codes, in the order of the error table (ErrorText in RegexObject.cpp).
enum TRegexErrorCode : int {
  reNoErrors = 0,
  reCompNullArgument = 100,
  reCompRegexpTooBig = 101,
  reCompParseRegTooManyBrackets = 102,
  reCompParseRegUnmatchedBrackets = 103,
  reCompParseRegUnmatchedBrackets2 = 104,
  reCompParseRegJunkOnEnd = 105,
  reCompPlusStarOperandCouldBeEmpty = 106,
  reCompNestedSQP = 107,
  reCompBadHexDigit = 108,
  reCompInvalidRange = 109,
  reCompParseAtomTrailingBackslash = 110,
  reCompNoHexCodeAfterBSlashX = 111,
  reCompHexCodeAfterBSlashXTooBig = 112,
  reCompUnmatchedSquareBrackets = 113,
  reCompInternalUrp = 114,
  reCompQuantifierFollowsNothing = 115,
  reCompTrailingBackslash = 116,
  reCompRarseAtomInternalDisaster = 119,
  reCompBracesArgTooBig = 122,
  reCompBracesMinGreaterThanMax = 124,
  reCompUnclosedComment = 125,
  reCompComplexBracesSwitchedOff = 126,
  reCompUnrecognizedModifier = 127,
  reCompBadLinePairedSeparator = 128,
  reExecRegRepeatCalledInappropriately = 1000,
  reExecMatchPrimMemoryCorruption = 1001,
  reExecMatchPrimCorruptedPointers = 1002,
  reExecNoExpression = 1003,
  reExecCorruptedProgram = 1004,
  reExecNoInputStringSpecified = 1005,
  reExecOffsetMustBeGreaterThanZero = 1006,
  reExecNextWithoutExec = 1007,
  reExecGetInputStringWithoutInputString = 1008,
  reDumpCorruptedOpcode = 1011,
  reModifierUnsupported = 1013,
  reExecLoopStackExceeded = 1014,
  reExecLoopWithoutEntry = 1015,
  reExecBacktrackStackExhausted = 1016,
  reExecInputStringTooLong = 1017,
  reBadPCodeImported = 2000,
};

// The codes below this one are compile errors: their messages carry the position in the pattern.
constexpr int kFirstNonCompileErrorCode = 1000;
