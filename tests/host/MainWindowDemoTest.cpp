// Tests of the Windows host's main window (host/MainWindowWin32.cpp, host/DemoCommandWin32.cpp):
// `quillbox.exe demo` opens it, runs the File Find command, types a search into the real tool
// window and clicks Find; the results list must hold every hit, the open editors must answer the
// plug-in, and the picture of the screen must show both windows drawn.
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
  fs::remove(picturePath);
  const e2e::TRun run =
      Demo({"--folder", "src", "--file-type", "*.txt", "--all-open-files", "--open",
            "src\\alpha.txt", "--open", "src\\missing.txt", "--open", "src\\gamma.txt",
            "--modified", "--screenshot", picturePath.string(), "beta"});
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

} // namespace
