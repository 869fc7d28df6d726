// The plug-in library loaded at run time, with its four exports resolved by name through the
// platform's loader. Entry point: TPluginLibrary. Covered by tests/host/FindEndToEndTest.cpp.
#include "PluginLibrary.h"

#include "HostError.h"

namespace quillbox {

TPluginLibrary::TPluginLibrary(const std::string& path) : path(path), library(loader::Open(path)) {
  try {
    setId = reinterpret_cast<void (*)(int32_t)>(Export("plgSetId"));
    show = reinterpret_cast<uint32_t (*)()>(Export("plgShow"));
    winFree = reinterpret_cast<void (*)()>(Export("plgWinFree"));
    getWinHandle = reinterpret_cast<uint32_t (*)()>(Export("plgGetWinHandle"));
  } catch (...) {
    loader::Close(library);
    throw;
  }
}

TPluginLibrary::~TPluginLibrary() {
  loader::Close(library);
}

void* TPluginLibrary::Export(const char* name) const {
  void* symbol = loader::Export(library, name);
  if (symbol == nullptr) {
    throw EHostError("the plug-in '" + path + "' does not export " + name);
  }
  return symbol;
}

} // namespace quillbox
