// The test host's platform part on Windows: LoadLibraryA finds the copy of FileFind.dll beside the
// test host (quillbox.exe, whose host functions the DLL imports), GetProcAddress by name, and the
// window's own MoveWindow. Entry points: LoadPluginLibrary, PluginExport, MoveWindowAsUser.
// Used by tests/plugins/.
#include "TestHostPlatform.h"

#include "toolkit/WindowHandleWin32.h"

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

void MoveWindowAsUser(uint32_t window, int x, int y, int width, int height) {
  const HWND handle = WindowOfHandle(window);
  MoveWindow(handle, x, y, width, height, TRUE);
}

// Win32 keeps a window's coordinates within 16 bits.
const int32_t kLeftmostWindowX = -32768;

const bool kWindowSystemHasScreen = true;
