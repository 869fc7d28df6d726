// The host on POSIX systems: the streams carry bytes as they are, the headless toolkit has no
// messages to pump, and there are no commands beyond `find`. Entry points: see HostPlatform.h.
// Covered by tests/host/FindEndToEndTest.cpp.
#include "HostPlatform.h"

namespace quillbox {

void PrepareStandardStreams() {}

void PumpWindowMessages() {}

std::optional<int> RunPlatformCommand(const std::vector<std::string>&) {
  return std::nullopt;
}

std::string_view PlatformUsage() {
  return "";
}

} // namespace quillbox
