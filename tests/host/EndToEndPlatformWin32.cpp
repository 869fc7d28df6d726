// The end-to-end tests' platform on Windows: CreateProcessA with the arguments quoted as the C
// runtime splits them and standard error read through a pipe, files held open without sharing, and
// the system's own DLL as a library without the plug-in's exports. Entry points: see
// EndToEndPlatform.h. Used by FindEndToEndTest.cpp and windows/MainWindowWin32Test.cpp.
#include "EndToEndPlatform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::vector<HANDLE> heldFiles;

constexpr DWORD kErrorPipeBytes = 1 << 20;
constexpr DWORD kPollMilliseconds = 5;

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

// A pipe whose write end a child inherits as its standard error; the read end stays here.
struct TErrorPipe {
  HANDLE Read = nullptr;
  HANDLE Write = nullptr;
};

TErrorPipe InheritableErrorPipe() {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  TErrorPipe pipe;
  if (!CreatePipe(&pipe.Read, &pipe.Write, &inherit, kErrorPipeBytes) ||
      !SetHandleInformation(pipe.Read, HANDLE_FLAG_INHERIT, 0)) {
    ADD_FAILURE() << "cannot make a pipe (error " << GetLastError() << ")";
  }
  return pipe;
}

// Appends what the pipe holds now to `bytes`, without waiting for more; true when it held some.
bool DrainPipe(HANDLE pipe, std::string& bytes) {
  bool drained = false;
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    const size_t before = bytes.size();
    bytes.resize(before + available);
    DWORD read = 0;
    if (!ReadFile(pipe, bytes.data() + before, available, &read, nullptr)) {
      read = 0;
    }
    bytes.resize(before + read);
    drained = drained || read > 0;
  }
  return drained;
}

// Waits for the process to end, meanwhile emptying the pipe so that its writes never block.
// The pipe is read as long as the process runs, not up to its end of file: a process that the
// child started may hold a copy of the write end for longer, and its output is not the child's.
void WaitEmptying(HANDLE process, HANDLE pipe, std::string& bytes) {
  for (;;) {
    const bool drained = DrainPipe(pipe, bytes);
    if (WaitForSingleObject(process, drained ? 0 : kPollMilliseconds) == WAIT_OBJECT_0) {
      break;
    }
  }
  // Every write of the ended process is in the pipe by now.
  DrainPipe(pipe, bytes);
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
  // Standard error goes through a pipe, not a file of the folder: Wine starts its desktop
  // process when a program first needs it and hands it the program's standard error, which it
  // then keeps for as long as it runs, and a file it holds could not be removed with the folder.
  HANDLE out = InheritableFile(folder / "stdout.txt", true);
  const TErrorPipe err = InheritableErrorPipe();
  HANDLE in = InheritableFile("NUL", false);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err.Write;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, folder.string().c_str(), &startup, &process);
  const DWORD startError = GetLastError();
  for (HANDLE handle : {out, err.Write, in}) {
    CloseHandle(handle);
  }
  if (!started) {
    CloseHandle(err.Read);
    ADD_FAILURE() << "cannot run " << program << " (error " << startError << ")";
    return run;
  }
  WaitEmptying(process.hProcess, err.Read, run.Err);
  CloseHandle(err.Read);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // An unhandled exception ends a process with its code, 0xC0000005 and the like.
  run.Status = code > 255 ? 1000 + static_cast<int>(code & 0xFFFF) : static_cast<int>(code);
  run.Out = ReadWholeFile(folder / "stdout.txt");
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

void RemoveTestFolder(const fs::path& folder) {
  std::error_code error;
  fs::remove_all(folder, error);
  if (error) {
    ADD_FAILURE() << "cannot remove " << folder.string() << ": " << error.message();
  }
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
