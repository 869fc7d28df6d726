// The test host's loading of FileFind.dll on Windows: LoadLibraryA finds the copy beside the test
// host (quillbox.exe, whose host functions the DLL imports), and GetProcAddress by name.
// Entry points: LoadPluginLibrary, PluginExport. Used by TestHost.cpp.
#include "PluginLoader.h"

#include <stdexcept>
#include <string>
#include <windows.h>

void* LoadPluginLibrary() {
  HMODULE library = LoadLibraryA(FILEFIND_LIBRARY);
  if (library == nullptr) {
    throw std::runtime_error("cannot load the plug-in " + std::string(FILEFIND_LIBRARY) +
                             ": error " + std::to_string(GetLastError()));
  }
  return library;
}

void* PluginExport(void* library, const char* name) {
  FARPROC symbol = GetProcAddress(static_cast<HMODULE>(library), name);
  if (symbol == nullptr) {
    throw std::runtime_error(std::string("the plug-in lacks ") + name);
  }
  return reinterpret_cast<void*>(symbol);
}
