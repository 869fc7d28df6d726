// The plug-in library loaded at run time, with its four exports resolved by name.
// Entry points: TPluginLibrary, DefaultPluginPath. Covered by tests/host/FindEndToEndTest.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace quillbox {

// libfilefind.so in the folder of the running quillbox executable.
std::string DefaultPluginPath();

// Loads the library and resolves plgSetId, plgShow, plgWinFree and plgGetWinHandle; raises
// EHostError when the library cannot be loaded or lacks one of them. Unloads it on destruction.
class TPluginLibrary {
public:
  explicit TPluginLibrary(const std::string& path);
  ~TPluginLibrary();
  TPluginLibrary(const TPluginLibrary&) = delete;
  TPluginLibrary& operator=(const TPluginLibrary&) = delete;

  void SetId(int32_t id) const { setId(id); }
  uint32_t Show() const { return show(); }
  void WinFree() const { winFree(); }
  uint32_t GetWinHandle() const { return getWinHandle(); }

private:
  void* Export(const char* name) const;

  std::string path;
  void* library = nullptr;
  void (*setId)(int32_t) = nullptr;
  uint32_t (*show)() = nullptr;
  void (*winFree)() = nullptr;
  uint32_t (*getWinHandle)() = nullptr;
};

} // namespace quillbox
