// The end-to-end tests' platform on POSIX: fork and exec (each file a run writes kept below
// 256 MiB), mkdtemp, symbolic links and mode bits.
// Entry points: see EndToEndPlatform.h. Used by FindEndToEndTest.cpp.
#include "EndToEndPlatform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Runs a program as a child process and sets up folders and files for the tests. RunProgram sends
// the child's output to two files in the given folder, waits for its end and reads them back, so
// the folder must exist beforehand. No state is kept between calls, which leaves ReleaseHeldFiles
// nothing to do.
constexpr rlim_t kOutputLimit = rlim_t{256} << 20;

} // namespace

std::string QuillboxExecutable() {
  return QUILLBOX_EXECUTABLE;
}

TRun RunProgram(const std::string& program, const fs::path& folder,
                const std::vector<std::string>& args) {
  const fs::path outPath = folder / "stdout.txt";
  const fs::path errPath = folder / "stderr.txt";
  std::vector<std::string> copies{program};
  copies.insert(copies.end(), args.begin(), args.end());
  // These pointers lead into copies, which must not grow or go away before execv.
  std::vector<char*> argv;
  for (std::string& arg : copies) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    // A run whose output feeds on itself ends at this size (SIGXFSZ) instead of filling the disk.
    const rlimit outputLimit{kOutputLimit, kOutputLimit};
    setrlimit(RLIMIT_FSIZE, &outputLimit);
    // Opened before chdir, since a relative folder would no longer resolve afterwards.
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(folder.c_str()) != 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0 || dup2(in, 0) < 0) {
      // _exit skips the exit handlers and stream buffers that the child inherited from the test
      // process.
      _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  TRun run;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "cannot run " << program;
    return run;
  }
  // Exit status 2 stays 2; death by signal 11 becomes 1011.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  run.Out = ReadWholeFile(outPath);
  run.Err = ReadWholeFile(errPath);
  return run;
}

fs::path MakeTestFolder() {
  std::string pattern = (fs::temp_directory_path() / "quillbox-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a folder like " << pattern;
  }
  return pattern;
}

void RemoveTestFolder(const fs::path& folder) {
  fs::remove_all(folder);
}

std::string LoadedPath(const fs::path&, const std::string& name) {
  return "./" + name;
}

std::string LibraryWithoutExports() {
  return TOOLKIT_LIBRARY;
}

void MakeUnopenable(const fs::path& path, TUnopenable kind) {
  // A relative target is resolved from the link's own folder, so the link's own file name makes it
  // point to itself.
  fs::create_symlink(kind == TUnopenable::Dangling ? fs::path("no-such-file.txt") : path.filename(),
                     path);
}

bool DenyReading(const fs::path& path) {
  if (geteuid() == 0) {
    return false;
  }
  return chmod(path.c_str(), 0) == 0;
}

void ReleaseHeldFiles() {}

} // namespace e2e
