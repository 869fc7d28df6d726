// The host on POSIX systems: the streams carry bytes as they are, files are known by device and
// inode, and there are no commands beyond `find`. Entry points: see HostPlatform.h.
// Covered by tests/host/FindEndToEndTest.cpp.
#include "HostPlatform.h"

#include <sys/stat.h>
#include <unistd.h>

namespace quillbox {

void PrepareStandardStreams() {}

bool StandardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) != 0;
}

std::function<bool(const std::string&)> StandardOutputFileTest() {
  struct stat output {};
  if (fstat(STDOUT_FILENO, &output) != 0 || !S_ISREG(output.st_mode)) {
    return {};
  }
  return [device = output.st_dev, inode = output.st_ino](const std::string& fileName) {
    struct stat file {};
    return stat(fileName.c_str(), &file) == 0 && file.st_dev == device && file.st_ino == inode;
  };
}

std::string_view PlatformUsage() {
  return "";
}

} // namespace quillbox
