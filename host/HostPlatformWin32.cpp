// The host on Windows: binary standard streams and the two commands of the Windows host: its main
// window (no arguments) and the scripted `demo`. Entry points: see HostPlatform.h. Covered by
// tests/host/FindEndToEndTest.cpp and tests/host/MainWindowDemoTest.cpp.
#include "HostPlatform.h"

#include "DemoCommandWin32.h"
#include "MainWindowWin32.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace quillbox {

// In text mode the C runtime writes every "\n" as CR LF; transcripts are compared byte for byte.
void PrepareStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::optional<int> RunPlatformCommand(const std::vector<std::string>& args) {
  if (args.empty()) {
    return RunMainWindow();
  }
  if (args.front() == "demo") {
    return RunDemo(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  return std::nullopt;
}

std::string_view PlatformUsage() {
  return R"(       quillbox
       quillbox demo [OPTIONS] [--screenshot FILE.bmp] [--] [PHRASE]

Without a command, quillbox.exe opens its main window, a small editor-like host for trying the
plug-in by hand: the "File Find" command (menu Tools and the toolbar) shows the tool window,
the results list fills while a search runs, and the open editors are files that you add and
remove, with an "Unsaved changes" switch. `demo` takes the options of `find`: it opens the
main window, runs the File Find command, types the options into the tool window, clicks Find,
once the results list holds the hits saves the screen as a BMP picture (with --screenshot),
and closes the window.
)";
}

} // namespace quillbox
