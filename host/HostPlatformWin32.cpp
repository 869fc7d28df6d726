// The host on Windows: binary standard streams, files known by volume and file index, and the
// usage of the Windows program's commands (host/windows/). Entry points: see HostPlatform.h.
// Covered by tests/host/FindEndToEndTest.cpp and tests/host/windows/MainWindowWin32Test.cpp.
#include "HostPlatform.h"

#include <windows.h>

#include <cstdint>
#include <fcntl.h>
#include <io.h>
#include <optional>
#include <stdio.h>

namespace quillbox {

// In text mode the C runtime writes every "\n" as CR LF; transcripts are compared byte for byte.
void PrepareStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool StandardOutputIsTerminal() {
  return _isatty(_fileno(stdout)) != 0;
}

namespace {

struct TFileIdentity {
  DWORD Volume = 0;
  uint64_t Index = 0;
};

std::optional<TFileIdentity> IdentityOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)) {
    return std::nullopt;
  }
  return TFileIdentity{info.dwVolumeSerialNumber,
                       (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace

std::function<bool(const std::string&)> StandardOutputFileTest() {
  const std::optional<TFileIdentity> output = IdentityOf(GetStdHandle(STD_OUTPUT_HANDLE));
  if (!output) {
    return {};
  }
  return [output = *output](const std::string& fileName) {
    // Asking for no access opens a file that others hold open, whatever they share.
    const HANDLE file =
        CreateFileA(fileName.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      return false;
    }
    const std::optional<TFileIdentity> identity = IdentityOf(file);
    CloseHandle(file);
    return identity && identity->Volume == output.Volume && identity->Index == output.Index;
  };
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
