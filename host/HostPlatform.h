// What the host does differently on each platform: its standard streams and the commands only
// that platform has. One implementation per platform (HostPlatformPosix.cpp,
// HostPlatformWin32.cpp), chosen by the build. Covered by tests/host/FindEndToEndTest.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillbox {

// Makes standard output and standard error carry the bytes the host writes, unchanged.
void PrepareStandardStreams();

// Carries out a command line that only this platform knows and returns its exit status; no
// value for every other command line.
std::optional<int> RunPlatformCommand(const std::vector<std::string>& args);

// The usage lines of those commands for the help text, each ending in a line break.
std::string_view PlatformUsage();

} // namespace quillbox
