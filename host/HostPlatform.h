// What the host does differently on each platform: its standard streams, the identity of the file
// that standard output writes into, and the usage of the commands only that platform has. One
// implementation per platform (HostPlatformPosix.cpp, HostPlatformWin32.cpp), chosen by the build.
// Covered by tests/host/FindEndToEndTest.cpp.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillbox {

// Makes standard output and standard error carry the bytes the host writes, unchanged.
void PrepareStandardStreams();

// Whether standard output goes to a terminal (on Windows a console or another character device).
bool StandardOutputIsTerminal();

// When standard output writes into a file on a disk: a test of whether a file name names that
// same file (the same device and inode; on Windows the same volume and file index), however the
// name spells it. Empty when standard output is no such file (a terminal, a pipe, a device).
std::function<bool(const std::string& fileName)> StandardOutputFileTest();

// The usage lines of the commands that only this platform has (main.cpp runs them), for the
// help text, each ending in a line break.
std::string_view PlatformUsage();

} // namespace quillbox
