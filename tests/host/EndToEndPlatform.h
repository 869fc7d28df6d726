// What the end-to-end tests need of the platform they run on: the path separator, running the
// built quillbox with arguments exactly as given, a fresh folder, and files that the folder lists
// but that cannot be opened. One implementation per platform (EndToEndPlatformPosix.cpp,
// EndToEndPlatformWin32.cpp). Used by FindEndToEndTest.cpp and windows/MainWindowWin32Test.cpp.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr bool kWindows = true;
#else
constexpr char kSeparator = '/';
constexpr bool kWindows = false;
#endif

struct TRun {
  std::string Out;
  std::string Err;
  // The exit status; a crash shows as a value no exit gives (1000 and up, or below 0).
  int Status = -1;
};

// The built quillbox executable, as the platform names it.
std::string QuillboxExecutable();

// Runs `program` in `folder` with the arguments exactly as given (no shell in between), its
// standard input empty, its output caught in the folder's file stdout.txt (which a test may
// search) and its errors caught apart from the folder's files.
TRun RunProgram(const std::string& program, const std::filesystem::path& folder,
                const std::vector<std::string>& args);

// A new, empty folder of its own for one test.
std::filesystem::path MakeTestFolder();
// Removes a test folder with everything in it, once no process holds its files any more.
void RemoveTestFolder(const std::filesystem::path& folder);

// The file that quillbox, run in `folder`, loads for `--plugin NAME`: "./NAME" on POSIX; the
// full path on Windows, where the loader would look for any other name in its search path.
std::string LoadedPath(const std::filesystem::path& folder, const std::string& name);

// A library that loads but exports none of the plug-in's functions.
std::string LibraryWithoutExports();

// How a listed name fails to open: on POSIX a link to a missing file or a link to itself. Windows
// has no such links for a test to make; there both are a file that this process holds open
// without sharing, as another program may.
enum class TUnopenable { Dangling, Loop };
void MakeUnopenable(const std::filesystem::path& path, TUnopenable kind);

// Takes the right to read an existing file away: mode 0 on POSIX (false for root, who reads it
// anyway), the file held open without sharing on Windows.
bool DenyReading(const std::filesystem::path& path);

// Lets go of every file held open above, so that the folder can be removed.
void ReleaseHeldFiles();

} // namespace e2e
