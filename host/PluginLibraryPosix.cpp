// The dynamic loader on POSIX systems: libfilefind.so beside the executable (or, in an installed
// tree, in lib/filefind), loaded with dlopen once it is known to be a regular file laid out
// within its size, its exports found with dlsym.
// Entry points: loader::Open, DefaultPluginPath. Covered by tests/host/FindEndToEndTest.cpp.
#include "PluginLibrary.h"

#include "HostError.h"
#include "LibraryFileCheck.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillbox {

namespace {

// The folder of the plug-in and its toolkit in an installed tree, below the prefix
// (cmake/Packaging.cmake installs them there).
constexpr const char* kInstalledPluginFolder = "lib/filefind";

// dlopen searches the library path for a bare name; a user who names a file means that file.
std::string AsFilePath(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

// A file descriptor closed with its scope.
class TOpenFile {
public:
  explicit TOpenFile(const std::string& path)
      : descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~TOpenFile() {
    if (descriptor >= 0) {
      close(descriptor);
    }
  }
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;

  int Descriptor() const { return descriptor; }

private:
  int descriptor;
};

bool ReadWholly(int descriptor, uint64_t offset, void* into, size_t size) {
  auto* bytes = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t got = pread(descriptor, bytes, size, static_cast<off_t>(offset));
    if (got <= 0) {
      return false;
    }
    bytes += got;
    offset += static_cast<uint64_t>(got);
    size -= static_cast<size_t>(got);
  }
  return true;
}

// What dlopen cannot survive is refused before it: a named pipe keeps it waiting for a writer,
// and a file cut short ends the process with SIGBUS at the first page it maps past the end. A
// file that does not open is left to dlopen, which says why in its words. The file is opened
// without waiting, so that a named pipe is refused at once.
void CheckLibraryFile(const std::string& path, const std::string& filePath) {
  const TOpenFile file(filePath);
  struct stat info {};
  if (file.Descriptor() < 0 || fstat(file.Descriptor(), &info) != 0) {
    return;
  }
  const auto refuse = [&path](const std::string& problem) {
    return EHostError("cannot load the plug-in '" + path + "': " + problem);
  };
  if (!S_ISREG(info.st_mode)) {
    throw refuse("it is not a regular file");
  }
  const std::string problem = ImageLayoutProblem(
      [&file](uint64_t offset, void* into, size_t size) {
        return ReadWholly(file.Descriptor(), offset, into, size);
      },
      static_cast<uint64_t>(info.st_size));
  if (!problem.empty()) {
    throw refuse(problem);
  }
}

std::string LastLoaderError() {
  const char* error = dlerror();
  return error == nullptr ? "unknown error" : error;
}

} // namespace

std::string_view PluginFileName() {
  return "libfilefind.so";
}

std::string DefaultPluginPath() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    throw EHostError("cannot find the folder of the quillbox executable (" + error.message() +
                     "); name the plug-in with --plugin PATH");
  }
  // Beside the executable, as in the build; in an installed tree (bin/quillbox) the plug-in's
  // own folder, lib/filefind.
  const std::filesystem::path beside = executable.parent_path() / PluginFileName();
  const std::filesystem::path installed =
      executable.parent_path().parent_path() / kInstalledPluginFolder / PluginFileName();
  if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)) {
    return installed.string();
  }
  return beside.string();
}

namespace loader {

void* Open(const std::string& path) {
  // RTLD_NOW resolves the host functions that the plug-in imports at once, so a mismatch is a
  // load error here and not a crash in the middle of a search.
  CheckLibraryFile(path, AsFilePath(path));
  void* library = dlopen(AsFilePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw EHostError("cannot load the plug-in '" + path + "': " + LastLoaderError());
  }
  return library;
}

void* Export(void* library, const char* name) {
  dlerror();
  return dlsym(library, name);
}

void Close(void* library) {
  dlclose(library);
}

} // namespace loader

} // namespace quillbox
