// Tests of the host's look at the folder to search (host/FolderCheck.cpp) that need POSIX
// permissions: a folder that cannot be listed gets a note as a missing one does. Run as root,
// which reads every folder, the check runs in a child that has become the user nobody.
#include "FolderCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillbox {
namespace {

namespace fs = std::filesystem;

// FolderProblem for the folder, checked by a process without root's right to read any folder.
std::string ProblemAsAnOrdinaryUser(const std::string& folder) {
  int ends[2];
  if (pipe(ends) != 0) {
    return "no pipe";
  }
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(3);
    }
    TFindOptions options;
    options.Folder = folder;
    const std::string problem = FolderProblem(options);
    const bool written =
        write(ends[1], problem.data(), problem.size()) == static_cast<ssize_t>(problem.size());
    _exit(written ? 0 : 4);
  }
  close(ends[1]);
  std::string problem;
  char chunk[256];
  for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;) {
    problem.append(chunk, static_cast<size_t>(got));
  }
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? problem : "the check failed";
}

TEST(FolderCheckPosix, NotesAFolderThatCannotBeListedAsAMissingOne) {
  const fs::path root = fs::temp_directory_path() / ("quillbox-folder-" + std::to_string(getpid()));
  fs::create_directories(root / "locked");
  fs::create_directories(root / "open");
  fs::permissions(root, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(root / "open",
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(root / "locked", fs::perms::none);
  const struct {
    std::string Folder;
    std::string Problem;
  } cases[] = {
      {(root / "locked").string(),
       "the folder '" + (root / "locked").string() + "' cannot be listed: Permission denied"},
      {(root / "open").string(), ""},
      {(root / "gone").string(), "the folder '" + (root / "gone").string() + "' does not exist"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProblemAsAnOrdinaryUser(c.Folder), c.Problem) << c.Folder;
  }
  fs::permissions(root / "locked", fs::perms::owner_all);
  fs::remove_all(root);
}

} // namespace
} // namespace quillbox
