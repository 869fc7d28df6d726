// The plug-in library loaded at run time, with its four exports resolved by name.
// Entry points: TPluginLibrary, DefaultPluginPath. Covered by tests/host/FindEndToEndTest.cpp.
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

std::string DefaultPluginPath() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    throw EHostError("cannot find the folder of the quillbox executable (" + error.message() +
                     "); name the plug-in with --plugin PATH");
  }
  return (executable.parent_path() / "libfilefind.so").string();
}

TPluginLibrary::TPluginLibrary(const std::string& path) : path(path) {
  // RTLD_NOW resolves the host functions that the plug-in imports at once, so a mismatch is a
  // load error here and not a crash in the middle of a search.
  library = dlopen(AsFilePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw EHostError("cannot load the plug-in '" + path + "': " + LastLoaderError());
  }
  try {
    setId = reinterpret_cast<void (*)(int32_t)>(Export("plgSetId"));
    show = reinterpret_cast<uint32_t (*)()>(Export("plgShow"));
    winFree = reinterpret_cast<void (*)()>(Export("plgWinFree"));
    getWinHandle = reinterpret_cast<uint32_t (*)()>(Export("plgGetWinHandle"));
  } catch (...) {
    dlclose(library);
    throw;
  }
}

TPluginLibrary::~TPluginLibrary() {
  dlclose(library);
}

void* TPluginLibrary::Export(const char* name) const {
  dlerror();
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    throw EHostError("the plug-in '" + path + "' does not export " + name);
  }
  return symbol;
}

} // namespace quillbox
