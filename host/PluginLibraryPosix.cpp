// The dynamic loader on POSIX systems: libfilefind.so beside the executable, loaded with dlopen,
// its exports found with dlsym. Entry points: loader::Open, DefaultPluginPath. Covered by
// tests/host/FindEndToEndTest.cpp.
#include "PluginLibrary.h"

#include "HostError.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace quillbox {

namespace {

// dlopen searches the library path for a bare name; a user who names a file means that file.
std::string AsFilePath(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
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
  return (executable.parent_path() / PluginFileName()).string();
}

namespace loader {

void* Open(const std::string& path) {
  // RTLD_NOW resolves the host functions that the plug-in imports at once, so a mismatch is a
  // load error here and not a crash in the middle of a search.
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
