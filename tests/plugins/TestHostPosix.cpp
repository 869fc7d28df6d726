// The test host's platform part on POSIX: libfilefind.so through dlopen with every symbol bound at
// once and dlsym by name, and the headless toolkit's MoveWindow, which the host shares with the
// plug-in. Entry points: LoadPluginLibrary, PluginExport, MoveWindowAsUser. Used by tests/plugins/.
#include "TestHostPlatform.h"

#include "toolkit/WindowSystem.h"

#include <climits>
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

void MoveWindowAsUser(uint32_t window, int x, int y, int width, int height) {
  MoveWindow(window, x, y, width, height, true);
}

// The headless window system takes any 32-bit coordinate.
const int32_t kLeftmostWindowX = INT32_MIN;

const bool kWindowSystemHasScreen = false;
