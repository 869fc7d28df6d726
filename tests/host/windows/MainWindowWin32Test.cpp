// Tests of the Windows host's main window (host/MainWindowWin32.cpp, host/DemoCommandWin32.cpp):
// `quillbox.exe demo` opens it, runs the File Find command, types a search into the real tool
// window and clicks Find; the results list must hold every hit, the open editors must answer the
// plug-in, the status bar must say how the run ended, and the picture of the screen must show
// both windows drawn. Its steps then click and type through the system's input as a person
// would: the tool window must stay on top of the main window, come back when minimized, and a
// result must open in the viewer with the hit selected.
#include "EndToEndPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The demo's report: one "NAME<TAB>VALUES" line each.
std::map<std::string, std::vector<long>> ReportOf(const std::string& out) {
  std::map<std::string, std::vector<long>> report;
  std::istringstream lines(out);
  std::string name;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::getline(fields, name, '\t');
    for (long value = 0; fields >> value;) {
      report[name].push_back(value);
    }
  }
  return report;
}

// The values of each "NAME<TAB>VALUES" line of the report with that name, in order (a step that
// is taken twice reports twice).
std::vector<std::vector<long>> EachReport(const std::string& out, const std::string& name) {
  std::vector<std::vector<long>> reports;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(name + "\t")) {
      reports.push_back(ReportOf(line)[name]);
    }
  }
  return reports;
}

// The text of the first "NAME<TAB>TEXT" line of the report, or "(none)".
std::string TextOf(const std::string& out, const std::string& name) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(name + "\t")) {
      return line.substr(name.size() + 1);
    }
  }
  return "(none)";
}

struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels; // row by row from the top, 0xRRGGBB

  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

uint32_t Little(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// A 24-bit BMP as SaveScreenAsBmp writes it: rows from the bottom up, padded to four bytes.
TPicture ReadBmp(const fs::path& path) {
  const std::string bytes = e2e::ReadWholeFile(path);
  TPicture picture;
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || Little(bytes, 28, 2) != 24) {
    ADD_FAILURE() << path.string() << " is no 24-bit BMP";
    return picture;
  }
  picture.Width = static_cast<int>(Little(bytes, 18, 4));
  picture.Height = static_cast<int>(Little(bytes, 22, 4));
  const size_t offset = Little(bytes, 10, 4);
  const size_t rowBytes = (static_cast<size_t>(picture.Width) * 3 + 3) / 4 * 4;
  if (bytes.size() < offset + rowBytes * picture.Height) {
    ADD_FAILURE() << path.string() << " is cut short";
    return {};
  }
  for (int y = 0; y < picture.Height; ++y) {
    const size_t row = offset + rowBytes * (picture.Height - 1 - y);
    for (int x = 0; x < picture.Width; ++x) {
      picture.Pixels.push_back(Little(bytes, row + 3 * static_cast<size_t>(x), 3));
    }
  }
  return picture;
}

// The colours of a rectangle and the share of the commonest one.
struct TColourCount {
  size_t Distinct = 0;
  double CommonestShare = 1.0;
};

TColourCount CountColours(const TPicture& picture, int left, int top, int width, int height) {
  std::map<uint32_t, size_t> counts;
  for (int y = top; y < top + height && y < picture.Height; ++y) {
    for (int x = left; x < left + width && x < picture.Width; ++x) {
      ++counts[picture.At(x, y)];
    }
  }
  size_t total = 0;
  size_t commonest = 0;
  for (const auto& [colour, count] : counts) {
    total += count;
    commonest = std::max(commonest, count);
  }
  return {counts.size(), total == 0 ? 1.0 : static_cast<double>(commonest) / total};
}

class MainWindowDemo : public testing::Test {
protected:
  void SetUp() override {
    root = e2e::MakeTestFolder();
    ASSERT_FALSE(root.empty());
    fs::create_directories(root / "src");
    e2e::WriteWholeFile(root / "src/alpha.txt", "beta one\nno hit\nbeta two and beta three\n");
    e2e::WriteWholeFile(root / "src/gamma.txt", "gamma\r\nbeta four\r\n");
    e2e::WriteWholeFile(root / "src/notes.md", "beta in a file of another type\n");
  }
  void TearDown() override { e2e::RemoveTestFolder(root); }

  e2e::TRun Demo(std::vector<std::string> args) {
    args.insert(args.begin(), "demo");
    return e2e::RunProgram(e2e::QuillboxExecutable(), root, args);
  }

  fs::path root;
};

// The picture for people, too: open editors with unsaved changes, so that the tool window also
// shows its warning, and the folder fields typed before "All Open Files" greyed them.
TEST_F(MainWindowDemo, FillsTheResultsListFromTheOpenEditorsAndShowsBothWindowsDrawn) {
  const fs::path picturePath = SCREENSHOT_FILE;
  const fs::path viewerPicturePath = VIEWER_SCREENSHOT_FILE;
  fs::remove(picturePath);
  fs::remove(viewerPicturePath);
  const e2e::TRun run =
      Demo({"--folder", "src", "--file-type", "*.txt", "--all-open-files", "--open",
            "src\\alpha.txt", "--open", "src\\missing.txt", "--open", "src\\gamma.txt",
            "--modified", "--screenshot", picturePath.string(), "--step", "open-result:2", "--step",
            "screenshot:" + viewerPicturePath.string(), "beta"});
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  EXPECT_EQ(run.Err, "");
  auto report = ReportOf(run.Out);
  EXPECT_EQ(report["results"], (std::vector<long>{4}));
  // The switch reached the plug-in through qbFilesModified.
  EXPECT_NE(run.Out.find("idle\tFile Find\t&Find\t1\tWarning: save files first for correct "
                         "results\n"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(report["main"], (std::vector<long>{0, 0, 1280, 800}));
  // The tool window sits at the top, its right edge 10 pixels left of the main window's.
  ASSERT_EQ(report["tool"], (std::vector<long>{1280 - 353 - 10, 0, 353, 226}));

  const TPicture picture = ReadBmp(picturePath);
  ASSERT_EQ(picture.Width, 1280);
  ASSERT_EQ(picture.Height, 800);
  const TColourCount screen = CountColours(picture, 0, 0, 1280, 800);
  EXPECT_GE(screen.Distinct, 8u);
  EXPECT_LT(screen.CommonestShare, 0.9);
  // The tool window has its frame, fields, labels and buttons drawn; the results list has rows
  // of text (the main window's lower half, below the open editors).
  const TColourCount tool = CountColours(picture, 917, 0, 353, 226);
  EXPECT_GE(tool.Distinct, 4u);
  EXPECT_LT(tool.CommonestShare, 0.95);
  const TColourCount results = CountColours(picture, 10, 360, 600, 100);
  EXPECT_GE(results.Distinct, 2u);
  EXPECT_LT(results.CommonestShare, 0.99);

  // The second picture: the third hit opened in the viewer, over the lower right of the list,
  // with its frame, text and selection drawn.
  const TPicture viewerPicture = ReadBmp(viewerPicturePath);
  ASSERT_EQ(viewerPicture.Width, 1280);
  const TColourCount viewer = CountColours(viewerPicture, 500, 370, 740, 380);
  EXPECT_GE(viewer.Distinct, 4u);
  EXPECT_LT(viewer.CommonestShare, 0.99);
}

TEST_F(MainWindowDemo, FillsTheResultsListFromAFolder) {
  const e2e::TRun run = Demo({"--folder", "src", "--file-type", "*.txt", "beta"});
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  auto report = ReportOf(run.Out);
  EXPECT_EQ(report["results"], (std::vector<long>{4}));
  // Closing the main window freed the tool window through plgWinFree.
  EXPECT_EQ(report["closed"], (std::vector<long>{0, 0}));
}

TEST_F(MainWindowDemo, SaysWhenNothingWasFound) {
  const e2e::TRun run = Demo({"--folder", "src", "zeta"});
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  EXPECT_EQ(ReportOf(run.Out)["results"], (std::vector<long>{0}));
}

// The status bar ends each run with how it ended, whatever the boxes said meanwhile.
TEST_F(MainWindowDemo, StatusBarEndsEachRunWithTheCountNoResultsOrTheError) {
  const struct {
    std::vector<std::string> Args;
    int Status;
    const char* Text;
  } cases[] = {
      {{"--folder", "src", "--file-type", "*.txt", "beta"}, 0, "4 results"},
      {{"--folder", "src", "--file-type", "*.md", "beta"}, 0, "1 result"},
      {{"--folder", "src", "zeta"}, 1, "No results"},
      {{"--folder", "src", "--regex", "(a*)*"},
       2,
       "File Find error: TRegexEngine(comp): *+ Operand Could Be Empty (pos 4)"},
  };
  for (const auto& c : cases) {
    const e2e::TRun run = Demo(c.Args);
    EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
    EXPECT_EQ(TextOf(run.Out, "status"), c.Text) << run.Out;
  }
}

// The File column shows the file's name before its folder, which a narrow column would cut.
TEST_F(MainWindowDemo, FileColumnNamesTheFileFirst) {
  const e2e::TRun run = Demo({"--folder", "src", "--file-type", "gamma.txt", "beta"});
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  const std::string cell = TextOf(run.Out, "first-file");
  EXPECT_TRUE(cell.starts_with("gamma.txt (")) << cell;
  EXPECT_TRUE(cell.ends_with("src)")) << cell;
}

// A row keeps the stretch of its line around the hit, with a cut mark on each side where the
// line goes on: a hit at column 10002 of a long line is in view, 80 chars into the stretch.
TEST_F(MainWindowDemo, TextCellShowsTheStretchAroundTheHitWithCutMarks) {
  fs::create_directories(root / "long");
  e2e::WriteWholeFile(root / "long/line.txt",
                      std::string(10001, 'x') + "needle" + std::string(5000, 'y') + "\n");
  const e2e::TRun run = Demo({"--folder", "long", "needle"});
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  EXPECT_EQ(TextOf(run.Out, "first-text"),
            "[...]" + std::string(80, 'x') + "needle" + std::string(154, 'y') + "[...]");
}

// Where the tool window is after each step: the window under its centre is the tool window
// (not the main window that was clicked), it is minimized or not, it has the keyboard or not.
TEST_F(MainWindowDemo, ToolWindowStaysAboveTheMainWindowAndComesBackWhenMinimized) {
  const e2e::TRun run =
      Demo({"--folder", "src", "--file-type", "*.txt", "--step", "click-main", "--step",
            "type-editor:x", "--step", "open-result:0", "--step", "click-main", "--step",
            "minimize-tool", "--step", "file-find", "beta"});
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  const std::vector<long> onTop{1, 0, 0};
  const struct {
    const char* Step;
    std::vector<std::vector<long>> OnTopMinimizedActive;
  } cases[] = {
      {"step:click-main", {onTop, onTop}},
      {"step:type-editor", {onTop}},
      {"step:open-result", {onTop}},
      {"step:minimize-tool", {{1, 1, 0}}},
      // The File Find command restores it, brings it to the front and gives it the keyboard.
      {"step:file-find", {{1, 0, 1}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EachReport(run.Out, c.Step), c.OnTopMinimizedActive) << c.Step << "\n" << run.Out;
  }
}

// Keys typed into the editor-name field and Enter add one editor per name.
TEST_F(MainWindowDemo, EnterInTheNameFieldAddsTheTypedEditor) {
  const e2e::TRun run = Demo({"--folder", "src", "--step", "type-editor:one.txt", "--step",
                              "type-editor:two.txt", "zeta"});
  ASSERT_EQ(run.Status, 1) << run.Out << run.Err;
  EXPECT_EQ(EachReport(run.Out, "editors"), (std::vector<std::vector<long>>{{1}, {2}})) << run.Out;
  EXPECT_NE(run.Out.find("editor\tone.txt\neditor\ttwo.txt\n"), std::string::npos) << run.Out;
}

// A double-click on a result, or Enter on it, opens its file read-only with the hit selected and
// its line in view.
TEST_F(MainWindowDemo, DoubleClickOrEnterOnAResultShowsItsFileWithTheHitSelected) {
  std::string deep;
  for (int line = 0; line < 300; ++line) {
    deep += line == 250 ? "the beta line\r\n" : "filler line\n";
  }
  fs::create_directories(root / "deep");
  e2e::WriteWholeFile(root / "deep/long.txt", deep);
  const struct {
    std::vector<std::string> Args;
    long Start;
    long End;
    long MinFirstVisible;
    long MaxFirstVisible;
  } cases[] = {
      // The third hit: "beta" of "beta three" on line 2 (from 0), after "beta one\r\n" and
      // "no hit\r\n" (18 chars) and "beta two and " (13 chars).
      {{"--folder", "src", "--file-type", "alpha.txt", "--step", "open-result:2", "beta"},
       31,
       35,
       0,
       0},
      // The same row chosen with a click and opened with Enter.
      {{"--folder", "src", "--file-type", "alpha.txt", "--step", "enter-result:2", "beta"},
       31,
       35,
       0,
       0},
      // Line 250 of LF lines of 13 chars each (the file's breaks count as CR LF): scrolled so
      // that the line is in view.
      {{"--folder", "deep", "--step", "open-result:0", "beta"},
       250 * 13 + 4,
       250 * 13 + 8,
       200,
       250},
  };
  for (const auto& c : cases) {
    const e2e::TRun run = Demo(c.Args);
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    const std::vector<long> viewer = ReportOf(run.Out)["viewer"];
    ASSERT_EQ(viewer.size(), 3u) << run.Out;
    EXPECT_EQ(viewer[0], c.Start) << run.Out;
    EXPECT_EQ(viewer[1], c.End) << run.Out;
    EXPECT_GE(viewer[2], c.MinFirstVisible) << run.Out;
    EXPECT_LE(viewer[2], c.MaxFirstVisible) << run.Out;
    EXPECT_EQ(TextOf(run.Out, "viewer-selected"), "beta") << run.Out;
    EXPECT_TRUE(TextOf(run.Out, "viewer-caption").ends_with("(read-only)")) << run.Out;
  }
}

} // namespace
