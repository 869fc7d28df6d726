// `quillbox demo [OPTIONS] [--screenshot FILE.bmp] [--] [PHRASE]`: the main window, the File
// Find command, one Find typed and clicked in the real tool window, and with --screenshot a
// picture of the screen once the results list holds the hits. Entry point: RunDemo. Covered by
// tests/host/windows/MainWindowWin32Test.cpp.
#pragma once

#include <string>
#include <vector>

namespace quillbox {

// Runs the demo with the arguments after "demo" and closes the window; the exit status, as
// `find` gives it.
int RunDemo(const std::vector<std::string>& args);

} // namespace quillbox
