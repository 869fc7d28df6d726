// The plug-in library loaded at run time, with its four exports resolved by name
// (PluginLibrary.cpp), over the platform's loader (PluginLibraryPosix.cpp, PluginLibraryWin32.cpp).
// Entry points: TPluginLibrary, DefaultPluginPath. Covered by tests/host/FindEndToEndTest.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillbox {

// The identifier this host gives its only plug-in; the plug-in keeps it and reads it nowhere.
constexpr int32_t kPluginId = 1;

// The plug-in's file name: libfilefind.so on POSIX systems, FileFind.dll on Windows.
std::string_view PluginFileName();

// The plug-in's file in the folder of the running quillbox executable.
std::string DefaultPluginPath();

// The platform's dynamic loader.
namespace loader {
// Loads the library at `path` (a bare name means the file in the current folder); raises
// EHostError with the loader's own words when it cannot.
void* Open(const std::string& path);
// The address of the export `name`, or nullptr when the library has none of that name.
void* Export(void* library, const char* name);
void Close(void* library);
} // namespace loader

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
  // The loader's handle of the library (a dlopen handle, or the HMODULE on Windows).
  void* library = nullptr;
  void (*setId)(int32_t) = nullptr;
  uint32_t (*show)() = nullptr;
  void (*winFree)() = nullptr;
  uint32_t (*getWinHandle)() = nullptr;
};

} // namespace quillbox
