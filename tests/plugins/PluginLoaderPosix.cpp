// The test host's loading of libfilefind.so on POSIX: dlopen with every symbol bound at once, and
// dlsym by name. Entry points: LoadPluginLibrary, PluginExport. Used by TestHost.cpp.
#include "PluginLoader.h"

#include <dlfcn.h>
#include <stdexcept>
#include <string>

void* LoadPluginLibrary() {
  void* library = dlopen(FILEFIND_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
  }
  return library;
}

void* PluginExport(void* library, const char* name) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    throw std::runtime_error(std::string("the plug-in lacks ") + name);
  }
  return symbol;
}
