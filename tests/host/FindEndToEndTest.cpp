// End-to-end tests of `quillbox find` (host/): the built quillbox loads the real plug-in and
// searches fixture trees made here; whole --trace transcripts, outputs and exit statuses are
// compared, so a change to any host call, its order or its arguments shows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TRun {
  std::string Out;
  std::string Err;
  int Status = -1;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs quillbox in `folder` with the arguments exactly as given (no shell in between).
TRun RunQuillbox(const fs::path& folder, const std::vector<std::string>& args) {
  const fs::path outPath = folder / "stdout.txt";
  const fs::path errPath = folder / "stderr.txt";
  std::vector<char*> argv;
  std::string program = QUILLBOX_EXECUTABLE;
  argv.push_back(program.data());
  std::vector<std::string> copies(args);
  for (std::string& arg : copies) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(folder.c_str()) != 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0 || dup2(in, 0) < 0) {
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
  // A crash shows as a status no exit gives.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  run.Out = ReadFile(outPath);
  run.Err = ReadFile(errPath);
  return run;
}

// The parts of a transcript.
std::string Shown(int left = 917) {
  return "qbSetParentToMainWin\nqbGetMainWinPos\nwindow\t" + std::to_string(left) +
         "\t0\t353\t226\n";
}
const std::string kCleared = "qbClearSearchResults\n";
std::string Hit(const std::string& file, const std::string& text, int column, int line,
                int length) {
  return "qbAddSearchResult\t" + file + "\t" + text + "\t" + std::to_string(column) + "\t" +
         std::to_string(line) + "\t" + std::to_string(length) + "\nqbAppProcessMessages\n";
}
std::string Message(const std::string& text) {
  return "message\t" + text + "\n";
}
std::string Error(const std::string& text) {
  return "error\t" + text + "\n";
}
std::string Idle(const std::string& warning = "") {
  return "idle\tFile Find\t&Find\t1\t" + warning + "\n";
}
const std::string kNoResults = Message("did not find any results");

// Both lines of the three line-end files, whatever their line ends: "beta" at 7 and at 1.
std::string BetaHits(const std::string& file) {
  return Hit(file, "alpha beta", 7, 0, 4) + Hit(file, "beta gamma", 1, 1, 4);
}

// The fixture trees, made afresh for every test in a folder of its own:
//   tree/    files with each kind of line end, NUL, accents, a hidden file, a name that begins
//            with a blank, and a subfolder whose file would be found if it were searched;
//   broken/  a file between two names that cannot be opened (a link to nothing, a link loop).
class FindEndToEnd : public testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quillbox-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "tree" / "sub");
    fs::create_directories(root / "broken");
    WriteFile(root / "tree/lf.txt", "alpha beta\nbeta gamma\n");
    WriteFile(root / "tree/cr.txt", "alpha beta\rbeta gamma\r");
    WriteFile(root / "tree/crlf.txt", "alpha beta\r\nbeta gamma\r\n");
    WriteFile(root / "tree/nul.txt", std::string("one\0two beta\nbeta\n", 18));
    WriteFile(root / "tree/accents.txt", "\xc9T\xc9 \xe9t\xe9\n");
    WriteFile(root / "tree/aaaa.txt", "aaaa");
    WriteFile(root / "tree/ab.txt", "ab");
    WriteFile(root / "tree/empty.txt", "");
    WriteFile(root / "tree/.hidden.txt", "hidden beta\n");
    WriteFile(root / "tree/ lead.txt", "lead beta");
    WriteFile(root / "tree/sub/inner.txt", "hidden inner beta\n");
    WriteFile(root / "broken/a.txt", "beta one\n");
    WriteFile(root / "broken/b.txt", "beta two\n");
    fs::create_symlink("no-such-file.txt", root / "broken/gone.txt");
    fs::create_symlink("loop.txt", root / "broken/loop.txt");
  }
  void TearDown() override { fs::remove_all(root); }

  TRun Find(std::vector<std::string> args) {
    args.insert(args.begin(), "find");
    return RunQuillbox(root, args);
  }
  // Runs with --trace and checks the whole transcript, an empty standard error and the status.
  void ExpectTrace(std::vector<std::string> args, const std::string& transcript, int status) {
    args.insert(args.begin(), "--trace");
    const TRun run = Find(args);
    EXPECT_EQ(run.Out, transcript);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, status);
  }

  fs::path root;
};

// Refusals

TEST_F(FindEndToEnd, RefusesAnEmptyPhraseWithoutClearingResults) {
  ExpectTrace({"--folder", "tree"}, Shown() + Message("Enter a search phrase") + Idle(), 1);
  ExpectTrace({"--folder", "tree", ""}, Shown() + Message("Enter a search phrase") + Idle(), 1);
}

TEST_F(FindEndToEnd, RefusesAMissingFolderOrMasksAfterClearingResults) {
  ExpectTrace({"beta"}, Shown() + kCleared + Message("Enter a folder to search through") + Idle(),
              1);
  ExpectTrace({"--folder", "tree", "--file-type", "", "beta"},
              Shown() + kCleared +
                  Message("Enter a file type (masks) to search, separated by semi colons") + Idle(),
              1);
}

TEST_F(FindEndToEnd, RefusesOpenFilesModeWithoutEditorsWhateverTheFolderFieldsHold) {
  ExpectTrace({"--folder", "tree", "--all-open-files", "beta"},
              Shown() + kCleared + "qbGetEdCount\t0\n" + Message("No files are open") + Idle(), 1);
}

// Plain hits

TEST_F(FindEndToEnd, ReportsTheSamePositionsForEveryKindOfLineEnd) {
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt;cr.txt;crlf.txt", "beta"},
              Shown() + kCleared + BetaHits("tree/lf.txt") + BetaHits("tree/cr.txt") +
                  BetaHits("tree/crlf.txt") + Idle(),
              0);
}

TEST_F(FindEndToEnd, CountsALineBreakAsTwoCharactersInHitsAcrossAndOnBreaks) {
  WriteFile(root / "phrase.txt", "beta\nbeta");
  const std::string acrossBreak =
      Hit("tree/lf.txt", "alpha beta", 7, 0, 10) + Hit("tree/cr.txt", "alpha beta", 7, 0, 10);
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt;cr.txt", "--phrase-file", "phrase.txt"},
              Shown() + kCleared + acrossBreak + Idle(), 0);
  // A hit that begins on the CR of a break is on the line before it, at column L + 1; one that
  // begins on its LF, at column L + 2.
  ExpectTrace({"--folder", "tree", "--file-type", "cr.txt", "\r\nbeta"},
              Shown() + kCleared + Hit("tree/cr.txt", "alpha beta", 11, 0, 6) + Idle(), 0);
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt", "\nbeta"},
              Shown() + kCleared + Hit("tree/lf.txt", "alpha beta", 12, 0, 5) + Idle(), 0);
}

TEST_F(FindEndToEnd, ReportsOverlappingPlainHitsAndFoldsOnlyAToZ) {
  ExpectTrace({"--folder", "tree", "--file-type", "aaaa.txt", "aa"},
              Shown() + kCleared + Hit("tree/aaaa.txt", "aaaa", 1, 0, 2) +
                  Hit("tree/aaaa.txt", "aaaa", 2, 0, 2) + Hit("tree/aaaa.txt", "aaaa", 3, 0, 2) +
                  Idle(),
              0);
  const std::string accents = "\\xc9T\\xc9 \\xe9t\\xe9";
  ExpectTrace({"--folder", "tree", "--file-type", "accents.txt", "\xe9T\xe9"},
              Shown() + kCleared + Hit("tree/accents.txt", accents, 5, 0, 3) + Idle(), 0);
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt", "--case-sensitive", "BETA"},
              Shown() + kCleared + kNoResults + Idle(), 1);
}

TEST_F(FindEndToEnd, FindsPlainHitsAfterANulWithTheLineTextEndingThere) {
  ExpectTrace({"--folder", "tree", "--file-type", "nul.txt", "beta"},
              Shown() + kCleared + Hit("tree/nul.txt", "one", 9, 0, 4) +
                  Hit("tree/nul.txt", "beta", 1, 1, 4) + Idle(),
              0);
}

// Target files

TEST_F(FindEndToEnd, ListsHiddenFilesButNeverSubfolders) {
  const std::string hidden = Hit("tree/.hidden.txt", "hidden beta", 1, 0, 6);
  ExpectTrace({"--folder", "tree", "hidden"}, Shown() + kCleared + hidden + Idle(), 0);
  ExpectTrace({"--folder", "tree/", "hidden"}, Shown() + kCleared + hidden + Idle(), 0);
  // A mask with a folder part finds the subfolder's file and searches that same file.
  ExpectTrace({"--folder", "tree", "--file-type", "sub/*.txt", "hidden"},
              Shown() + kCleared + Hit("tree/sub/inner.txt", "hidden inner beta", 1, 0, 6) + Idle(),
              0);
}

TEST_F(FindEndToEnd, KeepsEmptyMasksAndBlanksAsTyped) {
  // The empty item lists nothing; " lead.txt" names the file with the leading blank; " cr.txt"
  // names no file.
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt;; lead.txt; cr.txt", "beta"},
              Shown() + kCleared + BetaHits("tree/lf.txt") +
                  Hit("tree/ lead.txt", "lead beta", 6, 0, 4) + Idle(),
              0);
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt;LF.TXT", "gamma"},
              Shown() + kCleared + Hit("tree/lf.txt", "beta gamma", 6, 1, 5) +
                  Hit("tree/lf.txt", "beta gamma", 6, 1, 5) + Idle(),
              0);
  ExpectTrace({"--folder", "no-such-folder", "beta"}, Shown() + kCleared + kNoResults + Idle(), 1);
}

// Regular expressions

TEST_F(FindEndToEnd, ReportsRegexHitsWithoutOverlapAndAcrossLineBreaks) {
  ExpectTrace({"--folder", "tree", "--file-type", "aaaa.txt", "--regex", "aa"},
              Shown() + kCleared + Hit("tree/aaaa.txt", "aaaa", 1, 0, 2) +
                  Hit("tree/aaaa.txt", "aaaa", 3, 0, 2) + Idle(),
              0);
  // \n in the phrase is a CR LF line break.
  ExpectTrace({"--folder", "tree", "--file-type", "cr.txt;lf.txt", "--regex", "ta\\nbe"},
              Shown() + kCleared + Hit("tree/cr.txt", "alpha beta", 9, 0, 6) +
                  Hit("tree/lf.txt", "alpha beta", 9, 0, 6) + Idle(),
              0);
  ExpectTrace(
      {"--folder", "tree", "--file-type", "crlf.txt", "--regex", "--case-sensitive", "G[a-z]+"},
      Shown() + kCleared + kNoResults + Idle(), 1);
  ExpectTrace({"--folder", "tree", "--file-type", "crlf.txt", "--regex", "G[a-z]+"},
              Shown() + kCleared + Hit("tree/crlf.txt", "beta gamma", 6, 1, 5) + Idle(), 0);
}

// Lines on which a plain backtracker's time explodes: the search ends, with the right hits.
TEST_F(FindEndToEnd, FindsNestedRepeatHitsAmongLinesThatExplodeABacktracker) {
  fs::create_directories(root / "explosive");
  std::string text;
  for (int line = 0; line < 60; ++line)
    text += (line == 7 ? "x AAB y" : line == 40 ? "aab" : std::string(40, 'a') + "!") + "\r\n";
  WriteFile(root / "explosive/lines.txt", text);
  ExpectTrace({"--folder", "explosive", "--regex", "(a+)+b"},
              Shown() + kCleared + Hit("explosive/lines.txt", "x AAB y", 3, 7, 3) +
                  Hit("explosive/lines.txt", "aab", 1, 40, 3) + Idle(),
              0);
}

TEST_F(FindEndToEnd, ReportsEmptyRegexMatchesUpToTheEndOfTheText) {
  ExpectTrace({"--folder", "tree", "--file-type", "ab.txt;empty.txt", "--regex", "x*"},
              Shown() + kCleared + Hit("tree/ab.txt", "ab", 1, 0, 0) +
                  Hit("tree/ab.txt", "ab", 2, 0, 0) + Hit("tree/ab.txt", "ab", 3, 0, 0) +
                  Hit("tree/empty.txt", "", 1, 0, 0) + Idle(),
              0);
}

TEST_F(FindEndToEnd, FindsNoRegexHitAfterANul) {
  ExpectTrace({"--folder", "tree", "--file-type", "nul.txt", "--regex", "beta"},
              Shown() + kCleared + kNoResults + Idle(), 1);
}

TEST_F(FindEndToEnd, RejectsABadPatternOnlyWhenThereIsAFileToSearch) {
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt;cr.txt", "--regex", "[ab"},
              Shown() + kCleared + Error("TRegexEngine(comp): Unmatched [] (pos 3)") + Idle(), 2);
  ExpectTrace({"--folder", "tree", "--file-type", "none.*", "--regex", "[ab"},
              Shown() + kCleared + kNoResults + Idle(), 1);
}

// Open files

TEST_F(FindEndToEnd, SearchesOpenFilesSkippingMissingNamesAndFoldersAndWarnsOfUnsavedOnes) {
  const std::string listing = "qbGetEdCount\t5\n"
                              "qbFilesModified\t1\n"
                              "qbGetEdFileNameLen\t0\t11\n"
                              "qbGetEdFileName\t0\t12\n"
                              "qbGetEdFileNameLen\t1\t11\n"
                              "qbGetEdFileName\t1\t12\n"
                              "qbGetEdFileNameLen\t2\t8\n"
                              "qbGetEdFileName\t2\t9\n"
                              "qbGetEdFileNameLen\t3\t0\n"
                              "qbGetEdFileNameLen\t4\t13\n"
                              "qbGetEdFileName\t4\t14\n";
  ExpectTrace({"--all-open-files", "--modified", "--open", "tree/lf.txt", "--open", "missing.txt",
               "--open", "tree/sub", "--open", "", "--open", "tree/crlf.txt", "beta"},
              Shown() + kCleared + listing + BetaHits("tree/lf.txt") + BetaHits("tree/crlf.txt") +
                  Idle("Warning: save files first for correct results"),
              0);
  ExpectTrace({"--all-open-files", "--regex", "--open", "tree/cr.txt", "gam+a"},
              Shown() + kCleared + "qbGetEdCount\t1\nqbFilesModified\t0\n" +
                  "qbGetEdFileNameLen\t0\t11\nqbGetEdFileName\t0\t12\n" +
                  Hit("tree/cr.txt", "beta gamma", 6, 1, 5) + Idle(),
              0);
}

// Errors end the run

TEST_F(FindEndToEnd, EndsTheRunAtAFileThatCannotBeOpenedAndReturnsToIdle) {
  ExpectTrace({"--folder", "broken", "--file-type", "a.txt;gone.txt;b.txt", "beta"},
              Shown() + kCleared + Hit("broken/a.txt", "beta one", 1, 0, 4) +
                  Error("Cannot open file broken/gone.txt") + Idle(),
              2);
  ExpectTrace({"--folder", "broken", "--file-type", "loop.txt;a.txt", "--regex", "beta"},
              Shown() + kCleared + Error("Cannot open file broken/loop.txt") + Idle(), 2);
}

TEST_F(FindEndToEnd, EndsTheRunAtAFileWithoutReadPermission) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "every file is readable for root";
  }
  chmod((root / "tree/cr.txt").c_str(), 0);
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt;cr.txt;crlf.txt", "beta"},
              Shown() + kCleared + BetaHits("tree/lf.txt") + Error("Cannot open file tree/cr.txt") +
                  Idle(),
              2);
}

// The host

TEST_F(FindEndToEnd, PlacesTheWindowAtTheTopRightOfTheMainWindow) {
  ExpectTrace({"--main-window", "100,50,900,600", "--folder", "tree"},
              Shown(900 - 353 - 10) + Message("Enter a search phrase") + Idle(), 1);
}

TEST_F(FindEndToEnd, PrintsHitsLikeGrepAndMessagesOnStandardError) {
  const struct {
    std::vector<std::string> Args;
    std::string Out;
    std::string Err;
    int Status;
  } cases[] = {
      {{"--folder", "tree", "--file-type", "cr.txt;nul.txt", "beta"},
       "tree/cr.txt:1:7:alpha beta\ntree/cr.txt:2:1:beta gamma\n"
       "tree/nul.txt:1:9:one\ntree/nul.txt:2:1:beta\n",
       "",
       0},
      {{"--folder", "tree", "--file-type", "lf.txt", "zeta"},
       "",
       "quillbox: did not find any results\n",
       1},
      {{"--all-open-files", "--modified", "--open", "tree/lf.txt", "gamma"},
       "tree/lf.txt:2:6:beta gamma\n",
       "quillbox: Warning: save files first for correct results\n",
       0},
      {{"--folder", "broken", "--file-type", "a.txt;gone.txt", "beta"},
       "broken/a.txt:1:1:beta one\n",
       "quillbox: error: Cannot open file broken/gone.txt\n",
       2},
  };
  for (const auto& c : cases) {
    const TRun run = Find(c.Args);
    EXPECT_EQ(run.Out, c.Out) << c.Args.back();
    EXPECT_EQ(run.Err, c.Err) << c.Args.back();
    EXPECT_EQ(run.Status, c.Status) << c.Args.back();
  }
}

TEST_F(FindEndToEnd, RefusesBadCommandLinesAndPlugInsWithStatus2) {
  // The loader's own words, after the colon, are the system's.
  const struct {
    std::vector<std::string> Args;
    std::string ErrBegins;
  } cases[] = {
      {{"find", "--folder"},
       "quillbox: error: option --folder needs a value\n"
       "Try 'quillbox --help'.\n"},
      {{"grep", "x"},
       "quillbox: error: unknown command 'grep' (the command is 'find')\n"
       "Try 'quillbox --help'.\n"},
      {{"find", "--phrase-file", "missing.txt"},
       "quillbox: error: cannot read the phrase file 'missing.txt': No such file or directory\n"},
      {{"find", "--plugin", "tree/lf.txt", "beta"},
       "quillbox: error: cannot load the plug-in 'tree/lf.txt': "},
      {{"find", "--plugin", "libfilefind.so", "beta"},
       "quillbox: error: cannot load the plug-in 'libfilefind.so': ./libfilefind.so: "},
      {{"find", "--plugin", TOOLKIT_LIBRARY, "beta"},
       "quillbox: error: the plug-in '" + std::string(TOOLKIT_LIBRARY) +
           "' does not export plgSetId\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunQuillbox(root, c.Args);
    EXPECT_EQ(run.Out, "") << c.Args.back();
    EXPECT_EQ(run.Err.substr(0, c.ErrBegins.size()), c.ErrBegins) << c.Args.back();
    EXPECT_TRUE(run.Err.ends_with("\n")) << run.Err;
    EXPECT_EQ(run.Status, 2) << c.Args.back();
  }
}

TEST_F(FindEndToEnd, ExplainsItselfWithHelp) {
  const TRun run = RunQuillbox(root, {"find", "--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out.rfind("Usage: quillbox find [OPTIONS] [--] [PHRASE]\n", 0), 0u);
  for (const char* option :
       {"--folder", "--file-type", "--all-open-files", "--open", "--modified", "--regex",
        "--case-sensitive", "--phrase-file", "--main-window", "--plugin", "--trace"}) {
    EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  }
}

} // namespace
