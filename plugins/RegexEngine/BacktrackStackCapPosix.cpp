// The default cap of the matcher's backtracking stack (BacktrackStack.h) on POSIX: a fixed size,
// lowered to half the process's memory limit where one is set (the cgroup v2 memory.max of this
// process, or RLIMIT_AS), so that a runaway search ends with error 1016 before the process is
// killed. BacktrackStackCapWin32.cpp is the Windows side.
// Entry point: DefaultBacktrackStackCap. Tests: tests/plugins/RegexEngine/RegexMatcherTest.cpp.
#include "BacktrackStack.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace backtrack_stack {

namespace {

// The memory.max of the cgroup this process is in (cgroup v2), or 0 when there is none.
size_t CgroupMemoryLimit() {
  std::ifstream cgroupFile("/proc/self/cgroup");
  std::string line;
  std::string path;
  while (std::getline(cgroupFile, line))
    if (line.rfind("0::", 0) == 0)
      path = line.substr(3);
  std::ifstream limitFile("/sys/fs/cgroup" + path + "/memory.max");
  std::string value;
  if (!(limitFile >> value) || value.empty() || value == "max")
    return 0;
  try {
    return static_cast<size_t>(std::stoull(value));
  } catch (const std::exception&) {
    return 0;
  }
}

size_t AddressSpaceLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return 0;
  return static_cast<size_t>(limit.rlim_cur);
}

} // namespace

size_t DefaultBacktrackStackCap() {
  // Read once per process: every engine object starts from it.
  static const size_t cap = [] {
    size_t bytes = kDefaultCapBytes;
    for (const size_t limit : {CgroupMemoryLimit(), AddressSpaceLimit()})
      if (limit != 0)
        bytes = std::min(bytes, limit / 2);
    return bytes;
  }();
  return cap;
}

} // namespace backtrack_stack
