// End-to-end tests of `quillbox find` (host/): the built quillbox loads the real plug-in and
// searches fixture trees made here; whole --trace transcripts, outputs and exit statuses are
// compared, so a change to any host call, its order or its arguments shows.
#include "EndToEndPlatform.h"
#include "FileFindVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The same cases run on POSIX and on Windows. Expected file names are written with "/" and take
// the platform's separator (Native); a case that Windows rules differently says so where it
// differs.
namespace {

namespace fs = std::filesystem;
using e2e::TRun;

// A file name as the platform writes it: Windows joins folder and name with "\".
std::string Native(std::string name) {
  std::replace(name.begin(), name.end(), '/', e2e::kSeparator);
  return name;
}

// The transcript without the qbAppProcessMessages lines that do not directly follow a
// qbAddSearchResult line. Besides the call after each hit, the plug-in lets the host handle its
// messages whenever about 50 ms have passed during a search; the host prints those calls too, at
// places that depend on the machine's speed, so the comparisons leave them out. The call after
// each hit stays, and so does any other line.
std::string WithoutTimedCalls(const std::string& transcript) {
  std::string kept;
  std::string previous;
  size_t start = 0;
  while (start < transcript.size()) {
    const size_t end = transcript.find('\n', start);
    const size_t next = end == std::string::npos ? transcript.size() : end + 1;
    const std::string line = transcript.substr(start, next - start);
    if (line != "qbAppProcessMessages\n" || previous.starts_with("qbAddSearchResult\t")) {
      kept += line;
    }
    previous = line;
    start = next;
  }
  return kept;
}

TRun RunQuillbox(const fs::path& folder, const std::vector<std::string>& args) {
  return e2e::RunProgram(e2e::QuillboxExecutable(), folder, args);
}

// The parts of a transcript.
std::string Shown(int left = 917) {
  return "qbSetParentToMainWin\nqbGetMainWinPos\nwindow\t" + std::to_string(left) +
         "\t0\t353\t226\n";
}
const std::string kCleared = "qbClearSearchResults\n";
// A file name in the platform's form, as the transcript escapes it (a backslash doubled).
std::string EscapedName(const std::string& name) {
  std::string escaped;
  for (const char c : Native(name)) {
    escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  }
  return escaped;
}
std::string Hit(const std::string& file, const std::string& text, int column, int line,
                int length) {
  return "qbAddSearchResult\t" + EscapedName(file) + "\t" + text + "\t" + std::to_string(column) +
         "\t" + std::to_string(line) + "\t" + std::to_string(length) + "\nqbAppProcessMessages\n";
}
std::string Message(const std::string& text) {
  return "message\t" + text + "\n";
}
std::string Error(const std::string& text) {
  return "error\t" + text + "\n";
}
std::string CannotOpen(const std::string& file) {
  return Error("Cannot open file " + EscapedName(file));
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
//   broken/  a file between two names that are listed but cannot be opened (see MakeUnopenable).
class FindEndToEnd : public testing::Test {
protected:
  void SetUp() override {
    root = e2e::MakeTestFolder();
    ASSERT_FALSE(root.empty());
    fs::create_directories(root / "tree" / "sub");
    fs::create_directories(root / "broken");
    e2e::WriteWholeFile(root / "tree/lf.txt", "alpha beta\nbeta gamma\n");
    e2e::WriteWholeFile(root / "tree/cr.txt", "alpha beta\rbeta gamma\r");
    e2e::WriteWholeFile(root / "tree/crlf.txt", "alpha beta\r\nbeta gamma\r\n");
    e2e::WriteWholeFile(root / "tree/nulbyte.txt", std::string("one\0two beta\nbeta\n", 18));
    e2e::WriteWholeFile(root / "tree/accents.txt", "\xc9T\xc9 \xe9t\xe9\n");
    e2e::WriteWholeFile(root / "tree/aaaa.txt", "aaaa");
    e2e::WriteWholeFile(root / "tree/ab.txt", "ab");
    e2e::WriteWholeFile(root / "tree/empty.txt", "");
    e2e::WriteWholeFile(root / "tree/.hidden.txt", "hidden beta\n");
    e2e::WriteWholeFile(root / "tree/ lead.txt", "lead beta");
    e2e::WriteWholeFile(root / "tree/sub/inner.txt", "hidden inner beta\n");
    e2e::WriteWholeFile(root / "broken/a.txt", "beta one\n");
    e2e::WriteWholeFile(root / "broken/b.txt", "beta two\n");
    e2e::WriteWholeFile(root / "tree/nodot", "nodot\n");
    e2e::WriteWholeFile(root / "tree/long.txtx", "txtx only\n");
    e2e::MakeUnopenable(root / "broken/gone.txt", e2e::TUnopenable::Dangling);
    e2e::MakeUnopenable(root / "broken/loop.txt", e2e::TUnopenable::Loop);
  }
  void TearDown() override {
    e2e::ReleaseHeldFiles();
    e2e::RemoveTestFolder(root);
  }

  TRun Find(std::vector<std::string> args) {
    args.insert(args.begin(), "find");
    return RunQuillbox(root, args);
  }
  // Runs with --trace and checks the whole transcript (without its timed calls), an empty
  // standard error and the status.
  void ExpectTrace(std::vector<std::string> args, const std::string& transcript, int status) {
    args.insert(args.begin(), "--trace");
    const TRun run = Find(args);
    EXPECT_EQ(WithoutTimedCalls(run.Out), transcript);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, status);
  }

  fs::path root;
};

// Refusals

TEST_F(FindEndToEnd, RefusesAnEmptyPhraseWithoutClearingResults) {
  // A refusal is a mistake in the command, told apart from an empty result by its status.
  ExpectTrace({"--folder", "tree"}, Shown() + Message("Enter a search phrase") + Idle(), 2);
  ExpectTrace({"--folder", "tree", ""}, Shown() + Message("Enter a search phrase") + Idle(), 2);
}

TEST_F(FindEndToEnd, RefusesAMissingFolderOrMasksAfterClearingResults) {
  ExpectTrace({"beta"}, Shown() + kCleared + Message("Enter a folder to search through") + Idle(),
              2);
  ExpectTrace({"--folder", "tree", "--file-type", "", "beta"},
              Shown() + kCleared +
                  Message("Enter a file type (masks) to search, separated by semi colons") + Idle(),
              2);
}

TEST_F(FindEndToEnd, RefusesOpenFilesModeWithoutEditorsWhateverTheFolderFieldsHold) {
  ExpectTrace({"--folder", "tree", "--all-open-files", "beta"},
              Shown() + kCleared + "qbGetEdCount\t0\n" + Message("No files are open") + Idle(), 2);
}

// Plain hits

TEST_F(FindEndToEnd, ReportsTheSamePositionsForEveryKindOfLineEnd) {
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt;cr.txt;crlf.txt", "beta"},
              Shown() + kCleared + BetaHits("tree/lf.txt") + BetaHits("tree/cr.txt") +
                  BetaHits("tree/crlf.txt") + Idle(),
              0);
}

TEST_F(FindEndToEnd, CountsALineBreakAsTwoCharactersInHitsAcrossAndOnBreaks) {
  e2e::WriteWholeFile(root / "phrase.txt", "beta\nbeta");
  const std::string acrossBreak =
      Hit("tree/lf.txt", "alpha beta", 7, 0, 10) + Hit("tree/cr.txt", "alpha beta", 7, 0, 10);
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt;cr.txt", "--phrase-file", "phrase.txt"},
              Shown() + kCleared + acrossBreak + Idle(), 0);
  // A hit that begins on the CR of a break is on the line before it, at column L + 1. A phrase
  // typed with a lone LF or CR gets the memo's CR LF, as a phrase file does, so it finds the
  // whole break.
  for (const char* phrase : {"\r\nbeta", "\nbeta", "\rbeta"}) {
    ExpectTrace({"--folder", "tree", "--file-type", "cr.txt", phrase},
                Shown() + kCleared + Hit("tree/cr.txt", "alpha beta", 11, 0, 6) + Idle(), 0);
    ExpectTrace({"--folder", "tree", "--file-type", "lf.txt", phrase},
                Shown() + kCleared + Hit("tree/lf.txt", "alpha beta", 11, 0, 6) + Idle(), 0);
  }
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt", "beta\nbeta"},
              Shown() + kCleared + Hit("tree/lf.txt", "alpha beta", 7, 0, 10) + Idle(), 0);
}

// A phrase file as an editor saves it, its last line ended by a line break, finds what the
// phrase typed without it finds; a phrase that ends in a break is a file that ends in two.
TEST_F(FindEndToEnd, ReadsAPhraseFileWithoutItsFinalLineBreak) {
  const struct {
    std::string Bytes;
    std::vector<std::string> Args;
    std::string Hits;
  } cases[] = {
      {"beta\n", {"--file-type", "lf.txt"}, BetaHits("tree/lf.txt")},
      {"beta\r\n", {"--file-type", "crlf.txt"}, BetaHits("tree/crlf.txt")},
      {"G[a-z]+\n",
       {"--file-type", "cr.txt", "--regex"},
       Hit("tree/cr.txt", "beta gamma", 6, 1, 5)},
      {"beta\n\n", {"--file-type", "lf.txt"}, Hit("tree/lf.txt", "alpha beta", 7, 0, 6)},
      {"gamma\r\r",
       {"--file-type", "cr.txt", "--regex"},
       Hit("tree/cr.txt", "beta gamma", 6, 1, 7)},
  };
  for (const auto& c : cases) {
    e2e::WriteWholeFile(root / "phrase.txt", c.Bytes);
    std::vector<std::string> args{"--folder", "tree", "--phrase-file", "phrase.txt"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    ExpectTrace(args, Shown() + kCleared + c.Hits + Idle(), 0);
  }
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
  ExpectTrace({"--folder", "tree", "--file-type", "nulbyte.txt", "beta"},
              Shown() + kCleared + Hit("tree/nulbyte.txt", "one", 9, 0, 4) +
                  Hit("tree/nulbyte.txt", "beta", 1, 1, 4) + Idle(),
              0);
}

// A file over 2 GiB is searched in pieces, as any other, where each hit's line and column fit an
// int; where they do not, the run ends with an error that names the file (as where the whole
// text must be held). Sparse files: 2 GiB of NULs, with text before and after them.
TEST_F(FindEndToEnd, SearchesAFileOver2GiBWhereItsHitsFitTheHostsValues) {
  fs::create_directories(root / "big");
  const uintmax_t twoGiB = uintmax_t{1} << 31;
  const auto writeSparse = [](const fs::path& path, const std::string& head, uintmax_t tailAt,
                              const std::string& tail) {
    e2e::WriteWholeFile(path, head);
    fs::resize_file(path, tailAt);
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
  };
  writeSparse(root / "big/lines.txt", "needle at the start\n", twoGiB + 1000,
              "\nneedle past 2 GiB\nlast needle");
  writeSparse(root / "big/column.txt", "", twoGiB + 10, "needle");
  const std::string lines = Native("big/lines.txt");
  const struct {
    std::vector<std::string> Args;
    std::string Out;
    std::string Err;
    int Status;
  } cases[] = {
      {{"--file-type", "lines.txt", "needle"},
       lines + ":1:1:needle at the start\n" + lines + ":3:1:needle past 2 GiB\n" + lines +
           ":4:6:last needle\n",
       "",
       0},
      // A regular expression whose matches lie inside lines: the pieces end at the first NUL.
      {{"--file-type", "lines.txt", "--regex", "needle [a-z]{1,5}"},
       lines + ":1:1:needle at the start\n",
       "",
       0},
      // The hit's column, past 2 GiB on the first line, does not fit.
      {{"--file-type", "column.txt", "needle"},
       "",
       "quillbox: error: File too large to search: " + Native("big/column.txt") + "\n",
       2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--folder", "big"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TRun run = Find(args);
    EXPECT_EQ(run.Out, c.Out) << c.Args.back();
    EXPECT_EQ(run.Err, c.Err) << c.Args.back();
    EXPECT_EQ(run.Status, c.Status) << c.Args.back();
  }
}

// Target files

TEST_F(FindEndToEnd, ListsHiddenFilesButNeverSubfolders) {
  const std::string hidden = Hit("tree/.hidden.txt", "hidden beta", 1, 0, 6);
  ExpectTrace({"--folder", "tree", "hidden"}, Shown() + kCleared + hidden + Idle(), 0);
  ExpectTrace({"--folder", Native("tree/"), "hidden"}, Shown() + kCleared + hidden + Idle(), 0);
  // A mask with a folder part finds the subfolder's file and searches that same file.
  ExpectTrace({"--folder", "tree", "--file-type", Native("sub/*.txt"), "hidden"},
              Shown() + kCleared + Hit("tree/sub/inner.txt", "hidden inner beta", 1, 0, 6) + Idle(),
              0);
}

TEST_F(FindEndToEnd, MatchesMasksByWindowsRules) {
  // "*.*" matches a name without a dot.
  ExpectTrace({"--folder", "tree", "nodot"},
              Shown() + kCleared + Hit("tree/nodot", "nodot", 1, 0, 5) + Idle(), 0);
  // Windows differs: "*.txt" also matches "long.txtx", through its short name LONG~1.TXT.
  const std::string shortNameHit =
      e2e::kWindows ? Hit("tree/long.txtx", "txtx only", 1, 0, 4) : kNoResults;
  ExpectTrace({"--folder", "tree", "--file-type", "*.txt", "txtx"},
              Shown() + kCleared + shortNameHit + Idle(), e2e::kWindows ? 0 : 1);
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
}

TEST_F(FindEndToEnd, NotesAFolderThatIsNotThereOrIsAFile) {
  // The plug-in finds no file there and says only that; the host says why, on standard error,
  // and exits as for a mistake, not for an empty result.
  const struct {
    std::vector<std::string> Args;
    std::string Err;
    int Status;
  } cases[] = {
      {{"--folder", "no-such-folder", "beta"},
       "quillbox: note: the folder 'no-such-folder' does not exist\n",
       2},
      {{"--folder", "tree/lf.txt", "beta"}, "quillbox: note: 'tree/lf.txt' is not a folder\n", 2},
      {{"--folder", "tree", "--file-type", "none.*", "beta"}, "", 1},
      {{"--all-open-files", "--folder", "no-such-folder", "--open", "tree/cr.txt", "zeta"}, "", 1},
  };
  for (const auto& c : cases) {
    const TRun run = Find(c.Args);
    EXPECT_EQ(run.Out, "") << c.Args[1];
    EXPECT_EQ(run.Err, c.Err + "quillbox: did not find any results\n") << c.Args[1];
    EXPECT_EQ(run.Status, c.Status) << c.Args[1];
  }
  // What the plug-in does is unchanged.
  const TRun traced = Find({"--trace", "--folder", "no-such-folder", "beta"});
  EXPECT_EQ(WithoutTimedCalls(traced.Out), Shown() + kCleared + kNoResults + Idle());
  EXPECT_EQ(traced.Err, "quillbox: note: the folder 'no-such-folder' does not exist\n");
}

// A search of the folder that holds the file the results go to does not print that file's hits,
// which are the results themselves: printed, they would be found again, without end.
TEST_F(FindEndToEnd, LeavesOutTheHitsOfTheFileThatTheResultsGoTo) {
  // Enough hits in the first file that the results reach stdout.txt before it is searched.
  std::string lines;
  for (int n = 0; n < 20000; ++n) {
    lines += "beta\n";
  }
  e2e::WriteWholeFile(root / "many.txt", lines);
  const TRun run = Find({"--folder", ".", "--file-type", "many.txt;stdout.txt", "beta"});
  std::string expected;
  for (int n = 1; n <= 20000; ++n) {
    expected += Native("./many.txt:") + std::to_string(n) + ":1:beta\n";
  }
  EXPECT_TRUE(run.Out == expected) << run.Out.size() << " bytes of results";
  EXPECT_EQ(run.Err, "quillbox: note: the hits in '" + Native("./stdout.txt") +
                         "' are left out: the results are written to that file\n");
  EXPECT_EQ(run.Status, 0);
}

// Regular expressions

// One search of the engine that takes a few hundred milliseconds (the back-reference pattern
// backtracks on the a's) lets the host handle its messages meanwhile, and the transcript shows
// those calls before the hit; apart from them it is the transcript of a quick search.
TEST_F(FindEndToEnd, TranscriptShowsTheCallsOfALongSearchBeforeItsHit) {
  e2e::WriteWholeFile(root / "slow.txt", std::string(27, 'a') + "bc\naac\n");
  const TRun run =
      Find({"--trace", "--folder", ".", "--file-type", "slow.txt", "--regex", "(a|aa)*\\1c"});
  const std::string hit = Hit("./slow.txt", "aac", 1, 1, 3);
  const std::string beforeHit = run.Out.substr(0, run.Out.find("qbAddSearchResult"));
  EXPECT_NE(beforeHit.find(kCleared + "qbAppProcessMessages\n"), std::string::npos) << run.Out;
  EXPECT_EQ(WithoutTimedCalls(run.Out), Shown() + kCleared + hit + Idle());
  EXPECT_EQ(run.Status, 0);
}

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
  e2e::WriteWholeFile(root / "explosive/lines.txt", text);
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
  ExpectTrace({"--folder", "tree", "--file-type", "nulbyte.txt", "--regex", "beta"},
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
  ExpectTrace({"--all-open-files", "--modified", "--open", Native("tree/lf.txt"), "--open",
               "missing.txt", "--open", Native("tree/sub"), "--open", "", "--open",
               Native("tree/crlf.txt"), "beta"},
              Shown() + kCleared + listing + BetaHits("tree/lf.txt") + BetaHits("tree/crlf.txt") +
                  Idle("Warning: save files first for correct results"),
              0);
  ExpectTrace({"--all-open-files", "--regex", "--open", Native("tree/cr.txt"), "gam+a"},
              Shown() + kCleared + "qbGetEdCount\t1\nqbFilesModified\t0\n" +
                  "qbGetEdFileNameLen\t0\t11\nqbGetEdFileName\t0\t12\n" +
                  Hit("tree/cr.txt", "beta gamma", 6, 1, 5) + Idle(),
              0);
}

// Errors end the run

TEST_F(FindEndToEnd, EndsTheRunAtAFileThatCannotBeOpenedAndReturnsToIdle) {
  ExpectTrace({"--folder", "broken", "--file-type", "a.txt;gone.txt;b.txt", "beta"},
              Shown() + kCleared + Hit("broken/a.txt", "beta one", 1, 0, 4) +
                  CannotOpen("broken/gone.txt") + Idle(),
              2);
  ExpectTrace({"--folder", "broken", "--file-type", "loop.txt;a.txt", "--regex", "beta"},
              Shown() + kCleared + CannotOpen("broken/loop.txt") + Idle(), 2);
}

TEST_F(FindEndToEnd, EndsTheRunAtAFileWithoutReadPermission) {
  if (!e2e::DenyReading(root / "tree/cr.txt")) {
    GTEST_SKIP() << "every file is readable for root";
  }
  ExpectTrace({"--folder", "tree", "--file-type", "lf.txt;cr.txt;crlf.txt", "beta"},
              Shown() + kCleared + BetaHits("tree/lf.txt") + CannotOpen("tree/cr.txt") + Idle(), 2);
}

// The host

TEST_F(FindEndToEnd, PlacesTheWindowAtTheTopRightOfTheMainWindow) {
  ExpectTrace({"--main-window", "100,50,900,600", "--folder", "tree"},
              Shown(900 - 353 - 10) + Message("Enter a search phrase") + Idle(), 2);
}

TEST_F(FindEndToEnd, PrintsHitsLikeGrepAndMessagesOnStandardError) {
  const struct {
    std::vector<std::string> Args;
    std::string Out;
    std::string Err;
    int Status;
  } cases[] = {
      {{"--folder", "tree", "--file-type", "cr.txt;nulbyte.txt", "beta"},
       Native("tree/cr.txt:1:7:alpha beta\ntree/cr.txt:2:1:beta gamma\n"
              "tree/nulbyte.txt:1:9:one\\x00two beta\ntree/nulbyte.txt:2:1:beta\n"),
       "",
       0},
      {{"--folder", "tree", "--file-type", "lf.txt", "zeta"},
       "",
       "quillbox: did not find any results\n",
       1},
      {{"--all-open-files", "--modified", "--open", Native("tree/lf.txt"), "gamma"},
       Native("tree/lf.txt:2:6:beta gamma\n"),
       "quillbox: Warning: save files first for correct results\n",
       0},
      {{"--folder", "broken", "--file-type", "a.txt;gone.txt", "beta"},
       Native("broken/a.txt:1:1:beta one\n"),
       "quillbox: error: Cannot open file " + Native("broken/gone.txt") + "\n",
       2},
  };
  for (const auto& c : cases) {
    const TRun run = Find(c.Args);
    EXPECT_EQ(run.Out, c.Out) << c.Args.back();
    EXPECT_EQ(run.Err, c.Err) << c.Args.back();
    EXPECT_EQ(run.Status, c.Status) << c.Args.back();
  }
}

TEST_F(FindEndToEnd, PrintsACutOfALongLineAroundEachHit) {
  // Three hits on a line of 100006 chars: each printed line holds 300 chars of it around the
  // hit, marked where cut; --line-width changes the width, 0 and --trace keep the whole line.
  const std::string filler(50000, 'x');
  const std::string line = "needle" + filler + "needle" + filler.substr(12) + "needle";
  e2e::WriteWholeFile(root / "tree/long.txt", line + "\n");
  const std::string name = Native("tree/long.txt");
  const std::string head = "needle" + filler.substr(0, 294);
  const std::string middle = filler.substr(0, 100) + "needle" + filler.substr(0, 194);
  const std::string tail = filler.substr(0, 294) + "needle";
  EXPECT_EQ(Find({"--folder", "tree", "--file-type", "long.txt", "needle"}).Out,
            name + ":1:1:" + head + "[...]\n" + name + ":1:50007:[...]" + middle + "[...]\n" +
                name + ":1:100001:[...]" + tail + "\n");
  EXPECT_EQ(
      Find({"--folder", "tree", "--file-type", "long.txt", "--line-width", "10", "needle"}).Out,
      name + ":1:1:needlexxxx[...]\n" + name + ":1:50007:[...]xxxneedlex[...]\n" + name +
          ":1:100001:[...]xxxxneedle\n");
  // Whole lines are compared as a whole, so that a failure prints no 100 KB texts.
  EXPECT_TRUE(
      Find({"--folder", "tree", "--file-type", "long.txt", "--line-width", "0", "needle"}).Out ==
      name + ":1:1:" + line + "\n" + name + ":1:50007:" + line + "\n" + name + ":1:100001:" + line +
          "\n");
  const std::string trace = Find({"--trace", "--folder", "tree", "--file-type", "long.txt",
                                  "--line-width", "10", "needle"})
                                .Out;
  EXPECT_NE(trace.find("\t" + line + "\t1\t0\t6\n"), std::string::npos);
}

TEST_F(FindEndToEnd, PrintsTheControlBytesOfABinaryFilesLineEscaped) {
  // The start of an ELF file, a terminal's escape sequences, a TAB, UTF-8 and DEL on one line (the
  // line's text ends at a NUL, so there is none before the hit).
  e2e::WriteWholeFile(root / "tree/binary.bin",
                      "\x7f"
                      "ELF\x02\x01\x01\x03\x1b[2J\x1b[31mbeta\tcaf\xc3\xa9\x7f\n");
  const std::string name = Native("tree/binary.bin");
  const std::string printed = "\\x7fELF\\x02\\x01\\x01\\x03\\x1b[2J\\x1b[31mbeta\tcaf\xc3\xa9\\x7f";
  for (const char* width : {"300", "0"}) {
    const TRun run =
        Find({"--folder", "tree", "--file-type", "binary.bin", "--line-width", width, "beta"});
    EXPECT_EQ(run.Out, name + ":1:18:" + printed + "\n") << width;
    EXPECT_EQ(run.Status, 0) << width;
  }
  // A cut line is escaped after it was cut, so the width counts the file's chars (and a cut
  // keeps a UTF-8 char whole).
  EXPECT_EQ(
      Find({"--folder", "tree", "--file-type", "binary.bin", "--line-width", "15", "beta"}).Out,
      name + ":1:18:[...]\\x1b[31mbeta\tcaf\xc3\xa9[...]\n");
  // The transcript keeps its own escaping.
  EXPECT_NE(Find({"--trace", "--folder", "tree", "--file-type", "binary.bin", "beta"})
                .Out.find("\t\\x7fELF\\x02\\x01\\x01\\x03\\x1b[2J\\x1b[31mbeta\\tcaf"
                          "\\xc3\\xa9\\x7f\t18\t0\t4\n"),
            std::string::npos);
}

TEST_F(FindEndToEnd, RefusesBadCommandLinesAndPlugInsWithStatus2) {
  // The loader's own words, after the colon, are the system's. The plug-in's file and a library
  // without its exports are the platform's: libfilefind.so and the toolkit's library on POSIX,
  // FileFind.dll and the system's kernel32.dll on Windows.
  const std::string plugin = e2e::kWindows ? "FileFind.dll" : "libfilefind.so";
  const std::string otherLibrary = e2e::LibraryWithoutExports();
  // The plug-in cut after its headers: the loader would map its code from past the end.
  const fs::path cut = root / "cut-plugin";
  fs::copy_file(fs::path(e2e::QuillboxExecutable()).parent_path() / plugin, cut);
  fs::resize_file(cut, 4096);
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
      {{"find", "--plugin", plugin, "beta"},
       "quillbox: error: cannot load the plug-in '" + plugin +
           "': " + e2e::LoadedPath(root, plugin) + ": "},
      {{"find", "--plugin", otherLibrary, "beta"},
       "quillbox: error: the plug-in '" + otherLibrary + "' does not export plgSetId\n"},
      {{"find", "--plugin", "cut-plugin", "beta"},
       "quillbox: error: cannot load the plug-in 'cut-plugin': the file is cut short: its "},
  };
  for (const auto& c : cases) {
    const TRun run = RunQuillbox(root, c.Args);
    EXPECT_EQ(run.Out, "") << c.Args.back();
    EXPECT_EQ(run.Err.substr(0, c.ErrBegins.size()), c.ErrBegins) << c.Args.back();
    EXPECT_TRUE(run.Err.ends_with("\n")) << run.Err;
    EXPECT_EQ(run.Status, 2) << c.Args.back();
  }
}

TEST_F(FindEndToEnd, SaysItsVersion) {
  const TRun run = RunQuillbox(root, {"--version"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "quillbox (File Find) " FILEFIND_VERSION "\n");
}

TEST_F(FindEndToEnd, ExplainsItselfWithHelp) {
  const TRun run = RunQuillbox(root, {"find", "--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out.rfind("Usage: quillbox find [OPTIONS] [--] [PHRASE]\n", 0), 0u);
  for (const char* option : {"--folder", "--file-type", "--all-open-files", "--open", "--modified",
                             "--regex", "--case-sensitive", "--phrase-file", "--main-window",
                             "--plugin", "--line-width", "--trace"}) {
    EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  }
}

} // namespace
