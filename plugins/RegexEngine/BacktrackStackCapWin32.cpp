// The default cap of the matcher's backtracking stack (BacktrackStack.h) on Windows: a fixed
// size, lowered to half the address space that the process can use (2 GB in a 32-bit process),
// so that a runaway search ends with error 1016 before an allocation fails.
// Entry point: DefaultBacktrackStackCap. Tests: tests/plugins/RegexEngine/RegexMatcherTest.cpp.
#include "BacktrackStack.h"

#include <algorithm>
#include <windows.h>

namespace backtrack_stack {

size_t DefaultBacktrackStackCap() {
  // Read once per process: every engine object starts from it.
  static const size_t cap = [] {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
      return kDefaultCapBytes;
    return std::min<size_t>(kDefaultCapBytes, static_cast<size_t>(status.ullTotalVirtual / 2));
  }();
  return cap;
}

} // namespace backtrack_stack
