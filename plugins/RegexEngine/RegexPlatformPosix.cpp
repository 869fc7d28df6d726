// The engine's platform service on POSIX: the default case swap. Entry point: DefaultSwapCase.
// Tests: tests/plugins/RegexEngine/RegexObjectTest.cpp, deep/DeepSubjectTest.cpp
#include "RegexEngine.h"

#include <cctype>

char TRegexEngine::DefaultSwapCase(void* /*context*/, char c) {
  // POSIX stand-in for the single-char CharUpperA/CharLowerA: the C library's single-byte
  // mappings of the current locale (in the C and UTF-8 locales exactly A-Z and a-z swap).
  const int code = static_cast<unsigned char>(c);
  const int upper = std::toupper(code);
  if (upper != code)
    return static_cast<char>(upper);
  return static_cast<char>(std::tolower(code));
}
