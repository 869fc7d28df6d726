// The host on POSIX systems: the streams carry bytes as they are, and there are no commands
// beyond `find`. Entry points: see HostPlatform.h.
// Covered by tests/host/FindEndToEndTest.cpp.
#include "HostPlatform.h"

namespace quillbox {

void PrepareStandardStreams() {}

std::optional<int> RunPlatformCommand(const std::vector<std::string>&) {
  return std::nullopt;
}

std::string_view PlatformUsage() {
  return "";
}

} // namespace quillbox
