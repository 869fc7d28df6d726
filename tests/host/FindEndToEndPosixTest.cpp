// End-to-end cases that only POSIX systems can set up: results written to a full disk or to a
// pipe without a reader, and devices and named pipes where files are expected. Each run has a
// time limit, so that one that would wait or read without end fails instead of hanging.
#include "EndToEndPlatform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs quillbox find in `folder` with standard output on `output` (a descriptor this process
// opened), standard error caught in a file, and SIGPIPE ignored as a shell's `trap '' PIPE` does.
e2e::TRun RunWithOutput(const fs::path& folder, int output, std::vector<std::string> args) {
  args.insert(args.begin(), {e2e::QuillboxExecutable(), "find"});
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  const fs::path errPath = folder / "stderr.txt";
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGPIPE, SIG_IGN);
    alarm(60);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (err < 0 || in < 0 || chdir(folder.c_str()) != 0 || dup2(output, 1) < 0 ||
        dup2(err, 2) < 0 || dup2(in, 0) < 0) {
      _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  e2e::TRun run;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "cannot run quillbox";
    return run;
  }
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  run.Err = e2e::ReadWholeFile(errPath);
  return run;
}

class FindEndToEndPosix : public testing::Test {
protected:
  void SetUp() override {
    root = e2e::MakeTestFolder();
    ASSERT_FALSE(root.empty());
    fs::create_directories(root / "tree");
    e2e::WriteWholeFile(root / "tree/few.txt", "beta\nbeta\n");
    std::string lines;
    for (int n = 0; n < 20000; ++n) {
      lines += "beta " + std::to_string(n) + "\n";
    }
    e2e::WriteWholeFile(root / "tree/many.txt", lines);
  }
  void TearDown() override { e2e::RemoveTestFolder(root); }

  fs::path root;
};

// The results are lost, and the run says so and fails, whether the write fails at the end (a
// few hits) or in the middle of the search (many), in the plain output and in the transcript.
TEST_F(FindEndToEndPosix, ReportsResultsThatCannotBeWritten) {
  const std::vector<std::vector<std::string>> searches = {
      {"--folder", "tree", "--file-type", "few.txt", "beta"},
      {"--folder", "tree", "--file-type", "many.txt", "beta"},
      {"--trace", "--folder", "tree", "--file-type", "many.txt", "beta"},
  };
  for (const auto& args : searches) {
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const e2e::TRun onFullDisk = RunWithOutput(root, full, args);
    close(full);
    EXPECT_EQ(onFullDisk.Err,
              "quillbox: error: cannot write the results: No space left on device\n")
        << args[0];
    EXPECT_EQ(onFullDisk.Status, 2) << args[0];

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    const e2e::TRun intoClosedPipe = RunWithOutput(root, pipeEnds[1], args);
    close(pipeEnds[1]);
    EXPECT_EQ(intoClosedPipe.Err, "quillbox: error: cannot write the results: Broken pipe\n")
        << args[0];
    EXPECT_EQ(intoClosedPipe.Status, 2) << args[0];
  }
}

// Standard output in a pipe takes the results in large blocks, with flushes between them: what
// the reader receives is every hit's line, in order, each whole, as in a file.
TEST_F(FindEndToEndPosix, WritesManyResultsIntoAPipeUnchanged) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  std::string received;
  std::thread reader([&received, in = pipeEnds[0]] {
    char chunk[8192];
    for (ssize_t count; (count = read(in, chunk, sizeof chunk)) > 0;) {
      received.append(chunk, static_cast<size_t>(count));
    }
  });
  const e2e::TRun run = RunWithOutput(
      root, pipeEnds[1], {"--folder", "tree", "--file-type", "many.txt;few.txt", "beta"});
  close(pipeEnds[1]);
  reader.join();
  close(pipeEnds[0]);
  std::string expected;
  for (int n = 0; n < 20000; ++n) {
    expected += "tree/many.txt:" + std::to_string(n + 1) + ":1:beta " + std::to_string(n) + "\n";
  }
  expected += "tree/few.txt:1:1:beta\ntree/few.txt:2:1:beta\n";
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);
}

// A device or a named pipe is no file to search: a link to /dev/zero would be read until memory
// runs out, a pipe without a writer would wait. Each is "Cannot open file", as Windows says of
// devices, and ends the run there.
TEST_F(FindEndToEndPosix, RefusesDevicesAndNamedPipesAsFilesToSearch) {
  fs::create_symlink("/dev/zero", root / "tree/zero.txt");
  ASSERT_EQ(mkfifo((root / "tree/pipe.txt").c_str(), 0600), 0);
  for (const std::string name : {"zero.txt", "pipe.txt"}) {
    const int output = open((root / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const e2e::TRun run =
        RunWithOutput(root, output, {"--folder", "tree", "--file-type", name + ";few.txt", "beta"});
    close(output);
    EXPECT_EQ(run.Err, "quillbox: error: Cannot open file tree/" + name + "\n");
    EXPECT_EQ(run.Status, 2) << name;
    EXPECT_EQ(e2e::ReadWholeFile(root / "stdout.txt"), "") << name;
  }
}

// A transcript appended to a file in the searched folder would record its own lines as hits
// without end: that file's hits are left out with a note, and it is searched only as far as it
// reached when it was opened.
TEST_F(FindEndToEndPosix, LeavesTheTranscriptsOwnFileOutOfIt) {
  e2e::WriteWholeFile(root / "tree/hits.txt", "beta\n");
  const int output = open((root / "tree/hits.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(output, 0);
  const e2e::TRun run = RunWithOutput(
      root, output, {"--trace", "--folder", "tree", "--file-type", "hits.txt;few.txt", "beta"});
  close(output);
  EXPECT_EQ(run.Err, "quillbox: note: the hits in 'tree/hits.txt' are left out: the results are "
                     "written to that file\n");
  EXPECT_EQ(run.Status, 0);
  const std::string transcript = e2e::ReadWholeFile(root / "tree/hits.txt");
  EXPECT_TRUE(transcript.starts_with("beta\nqbSetParentToMainWin\n")) << transcript;
  EXPECT_EQ(transcript.find("qbAddSearchResult\ttree/hits.txt"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("qbAddSearchResult\ttree/few.txt\tbeta\t1\t1\t4\n"), std::string::npos)
      << transcript;
}

// A name with a line feed would split its hit over two lines, an ESC would reach the terminal:
// their control bytes print escaped, as the line's own do.
TEST_F(FindEndToEndPosix, PrintsTheControlBytesOfFileNamesEscaped) {
  e2e::WriteWholeFile(root / "tree/a\nb.txt", "beta\n");
  e2e::WriteWholeFile(root / "tree/esc\x1b[2J.txt", "x\x1b beta\n");
  for (const std::string mask : {"a*", "esc*"}) {
    const int output = open((root / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const e2e::TRun run =
        RunWithOutput(root, output, {"--folder", "tree", "--file-type", mask, "beta"});
    close(output);
    EXPECT_EQ(run.Err, "") << mask;
    EXPECT_EQ(run.Status, 0) << mask;
    EXPECT_EQ(e2e::ReadWholeFile(root / "stdout.txt"),
              mask == "a*" ? "tree/a\\x0ab.txt:1:1:beta\n"
                           : "tree/esc\\x1b[2J.txt:1:4:x\\x1b beta\n");
  }
}

// A named pipe given as the plug-in is refused at once instead of keeping the loader waiting.
TEST_F(FindEndToEndPosix, RefusesANamedPipeAsThePlugIn) {
  ASSERT_EQ(mkfifo((root / "plugin.so").c_str(), 0600), 0);
  const int output = open("/dev/null", O_WRONLY);
  const e2e::TRun run = RunWithOutput(root, output, {"--plugin", "plugin.so", "beta"});
  close(output);
  EXPECT_EQ(run.Err,
            "quillbox: error: cannot load the plug-in 'plugin.so': it is not a regular file\n");
  EXPECT_EQ(run.Status, 2);
}

} // namespace
