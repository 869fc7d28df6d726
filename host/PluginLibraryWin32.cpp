// The dynamic loader on Windows: FileFind.dll from the executable's own folder, loaded with
// LoadLibraryA once it is known to be a file on a disk laid out within its size, its exports
// found by name with GetProcAddress. Entry points: loader::Open,
// DefaultPluginPath. Covered by tests/host/FindEndToEndTest.cpp.
#include "PluginLibrary.h"

#include "HostError.h"
#include "LibraryFileCheck.h"

#include <windows.h>

namespace quillbox {

namespace {

// LoadLibraryA looks for any name that is not a full path (".\\x.dll" too) in its search path,
// the executable's folder first; a user who names a file means that file, from the current
// folder. The full path has backslashes between folder names, as LoadLibraryA wants them.
std::string AsFilePath(const std::string& path) {
  std::string file(MAX_PATH, '\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameA(path.c_str(), static_cast<DWORD>(file.size()), file.data(), nullptr);
    if (length == 0) {
      return path;
    }
    // Too small a buffer: the length returned counts the NUL that did not fit.
    if (length < file.size()) {
      file.resize(length);
      break;
    }
    file.resize(length);
  }
  return file;
}

// The system's own words for an error code, without the line break that ends them.
std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length == 0 ? "unknown error" : std::string(text, length);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  return message + " (error " + std::to_string(code) + ")";
}

bool ReadWholly(HANDLE file, uint64_t offset, void* into, size_t size) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  return ReadFile(file, into, static_cast<DWORD>(size), &got, &at) && got == size;
}

// A file that is no file on a disk, or whose sections reach past its end, is refused before the
// loader sees it. A file that does not open is left to the loader, which says why in its words.
void CheckLibraryFile(const std::string& path, const std::string& filePath) {
  const HANDLE file =
      CreateFileA(filePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return;
  }
  LARGE_INTEGER size{};
  std::string problem;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    problem = "it is not a regular file";
  } else if (GetFileSizeEx(file, &size)) {
    problem =
        ImageLayoutProblem([file](uint64_t offset, void* into,
                                  size_t count) { return ReadWholly(file, offset, into, count); },
                           static_cast<uint64_t>(size.QuadPart));
  }
  CloseHandle(file);
  if (!problem.empty()) {
    throw EHostError("cannot load the plug-in '" + path + "': " + problem);
  }
}

} // namespace

std::string_view PluginFileName() {
  return "FileFind.dll";
}

std::string DefaultPluginPath() {
  std::string executable(MAX_PATH, '\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameA(nullptr, executable.data(), static_cast<DWORD>(executable.size()));
    if (length == 0) {
      throw EHostError("cannot find the folder of the quillbox executable (" +
                       SystemMessage(GetLastError()) + "); name the plug-in with --plugin PATH");
    }
    // A full buffer may hold a cut name: try again with more room.
    if (length < executable.size()) {
      executable.resize(length);
      break;
    }
    executable.resize(executable.size() * 2);
  }
  return executable.substr(0, executable.find_last_of('\\') + 1) + std::string(PluginFileName());
}

namespace loader {

void* Open(const std::string& path) {
  const std::string file = AsFilePath(path);
  CheckLibraryFile(path, file);
  // A file that is no library makes the loader fail quietly instead of showing a box.
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  HMODULE library = LoadLibraryA(file.c_str());
  const DWORD error = GetLastError();
  SetThreadErrorMode(previousMode, nullptr);
  if (library == nullptr) {
    throw EHostError("cannot load the plug-in '" + path + "': " + file + ": " +
                     SystemMessage(error));
  }
  return reinterpret_cast<void*>(library);
}

void* Export(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void Close(void* library) {
  FreeLibrary(static_cast<HMODULE>(library));
}

} // namespace loader

} // namespace quillbox
