// The engine's two platform services on Windows: the default case swap of the active ANSI code
// page and the backtracking stack's memory limit. Entry points: DefaultSwapCase,
// BacktrackStackLimit. Tests: tests/plugins/RegexEngine/RegexObjectTest.cpp
#include "RegexEngine.h"

#include <algorithm>
#include <windows.h>

namespace {

// CharUpperA and CharLowerA map one char when its code is passed in place of a string pointer.
char MapOneChar(LPSTR(WINAPI* map)(LPSTR), char c) {
  const auto code = static_cast<ULONG_PTR>(static_cast<unsigned char>(c));
  return static_cast<char>(reinterpret_cast<ULONG_PTR>(map(reinterpret_cast<LPSTR>(code))));
}

} // namespace

char TRegexEngine::DefaultSwapCase(void* /*context*/, char c) {
  const char upper = MapOneChar(CharUpperA, c);
  if (upper != c)
    return upper;
  return MapOneChar(CharLowerA, c);
}

// The stack never takes more than a quarter of the machine's memory, nor of the process's
// address space (2 GB in a 32-bit process); past it the search ends with an error instead of
// the process failing.
size_t TRegexEngine::BacktrackStackLimit() const {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status))
    return backtrackStack.max_size();
  const DWORDLONG bytes = std::min(status.ullTotalPhys, status.ullTotalVirtual);
  return static_cast<size_t>(bytes / 4 / sizeof(TBacktrackFrame));
}
