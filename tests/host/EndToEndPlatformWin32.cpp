// The end-to-end tests' platform on Windows: CreateProcessA with the arguments quoted as the C
// runtime splits them, files held open without sharing, and the system's own DLL as a library
// without the plug-in's exports. Entry points: see EndToEndPlatform.h. Used by
// FindEndToEndTest.cpp and MainWindowDemoTest.cpp.
#include "EndToEndPlatform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::vector<HANDLE> heldFiles;

// One argument as the C runtime reads it back: in quotes, with the backslashes before a quote
// (and before the closing quote) doubled and each quote escaped.
std::string QuotedArgument(const std::string& arg) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

// A file handle that the child inherits as one of its standard streams.
HANDLE InheritableFile(const fs::path& path, bool forWriting) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.string().c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Holds the file open with no sharing: every other open of it fails with a sharing violation.
void HoldWithoutSharing(const fs::path& path) {
  HANDLE file = CreateFileA(path.string().c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot hold " << path.string() << " open (error " << GetLastError() << ")";
    return;
  }
  heldFiles.push_back(file);
}

} // namespace

// The build runs on Linux and hands over a Unix path; Wine's drive Z: is the Unix root.
std::string QuillboxExecutable() {
  std::string path = QUILLBOX_EXECUTABLE;
  if (path.starts_with("/")) {
    path.insert(0, "Z:");
  }
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TRun RunProgram(const std::string& program, const fs::path& folder,
                const std::vector<std::string>& args) {
  TRun run;
  std::string commandLine = QuotedArgument(program);
  for (const std::string& arg : args) {
    commandLine += ' ';
    commandLine += QuotedArgument(arg);
  }
  HANDLE out = InheritableFile(folder / "stdout.txt", true);
  HANDLE err = InheritableFile(folder / "stderr.txt", true);
  HANDLE in = InheritableFile("NUL", false);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, folder.string().c_str(), &startup, &process);
  for (HANDLE handle : {out, err, in}) {
    CloseHandle(handle);
  }
  if (!started) {
    ADD_FAILURE() << "cannot run " << program << " (error " << GetLastError() << ")";
    return run;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // An unhandled exception ends a process with its code, 0xC0000005 and the like.
  run.Status = code > 255 ? 1000 + static_cast<int>(code & 0xFFFF) : static_cast<int>(code);
  run.Out = ReadWholeFile(folder / "stdout.txt");
  run.Err = ReadWholeFile(folder / "stderr.txt");
  return run;
}

fs::path MakeTestFolder() {
  static std::atomic<int> counter{0};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const fs::path folder =
        fs::temp_directory_path() /
        ("quillbox-e2e-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++));
    if (fs::create_directory(folder)) {
      return folder;
    }
  }
  ADD_FAILURE() << "cannot make a test folder";
  return {};
}

// Under Wine a program's standard files can stay open for a moment after it has ended (its
// console host lets go of them later), so a sharing violation is waited out for a while.
void RemoveTestFolder(const fs::path& folder) {
  std::error_code error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::remove_all(folder, error);
    if (!error) {
      return;
    }
    Sleep(100);
  }
  ADD_FAILURE() << "cannot remove " << folder.string() << ": " << error.message();
}

std::string LoadedPath(const fs::path& folder, const std::string& name) {
  return (folder / name).string();
}

std::string LibraryWithoutExports() {
  char folder[MAX_PATH] = "";
  GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\kernel32.dll";
}

void MakeUnopenable(const fs::path& path, TUnopenable) {
  WriteWholeFile(path, "beta held\n");
  HoldWithoutSharing(path);
}

bool DenyReading(const fs::path& path) {
  HoldWithoutSharing(path);
  return true;
}

void ReleaseHeldFiles() {
  for (HANDLE file : heldFiles) {
    CloseHandle(file);
  }
  heldFiles.clear();
}

} // namespace e2e
