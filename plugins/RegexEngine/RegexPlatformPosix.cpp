// The engine's two platform services on POSIX: the default case swap and the backtracking
// stack's memory limit. Entry points: DefaultSwapCase, BacktrackStackLimit.
// Tests: tests/plugins/RegexEngine/RegexObjectTest.cpp, DeepSubjectTest.cpp
#include "RegexEngine.h"

#include <cctype>
#include <unistd.h>

char TRegexEngine::DefaultSwapCase(void* /*context*/, char c) {
  // POSIX stand-in for the single-char CharUpperA/CharLowerA: the C library's single-byte
  // mappings of the current locale (in the C and UTF-8 locales exactly A-Z and a-z swap).
  const int code = static_cast<unsigned char>(c);
  const int upper = std::toupper(code);
  if (upper != code)
    return static_cast<char>(upper);
  return static_cast<char>(std::tolower(code));
}

// The stack never takes more than a quarter of the machine's memory; past it the search ends
// with an error instead of the process being killed.
size_t TRegexEngine::BacktrackStackLimit() const {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0)
    return backtrackStack.max_size();
  const size_t bytes = static_cast<size_t>(pages) * static_cast<size_t>(pageSize);
  return bytes / 4 / sizeof(TBacktrackFrame);
}
