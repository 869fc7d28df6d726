// Tests of the line read from the file itself (host/FileLineReader.cpp): the line-break rule,
// stretches of one line that move forward, and the reads that must start again.
#include "FileLineReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace quillbox {
namespace {

class FileLineReader : public testing::Test {
protected:
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quillbox-lines-" + std::to_string(::getpid()));
};

struct TExpected {
  size_t From;
  std::string Bytes;
  size_t LineLength;
};

void ExpectStretch(const std::optional<TFileLineReader::TStretch>& got, const TExpected& expected,
                   const std::string& what) {
  ASSERT_TRUE(got.has_value()) << what;
  EXPECT_EQ(got->From, expected.From) << what;
  EXPECT_EQ(std::string(got->Bytes), expected.Bytes) << what;
  EXPECT_EQ(got->LineLength, expected.LineLength) << what;
}

TEST_F(FileLineReader, SplitsLinesAsThePlugInCountsThemNulsIncluded) {
  // CR LF, a lone CR and a lone LF end one line each; a final break is followed by an empty line.
  const std::string file = Write("breaks.txt", std::string("a\0b\r\ncd\re\0\0f\n\ngh\r", 17));
  const struct {
    int32_t Line;
    TExpected Stretch;
  } cases[] = {
      {0, {0, std::string("a\0b", 3), 3}},
      {1, {0, "cd", 2}},
      {2, {0, std::string("e\0\0f", 4), 4}},
      {3, {0, "", 0}},
      {4, {0, "gh", 2}},
      {5, {0, "", 0}},
  };
  TFileLineReader reader;
  for (const auto& c : cases) {
    ExpectStretch(reader.Read(file, c.Line, 0, SIZE_MAX), c.Stretch,
                  "line " + std::to_string(c.Line));
  }
  EXPECT_EQ(reader.Read(file, 6, 0, SIZE_MAX), std::nullopt);
  // Back to an earlier line: read from the file's start again.
  ExpectStretch(reader.Read(file, 1, 0, SIZE_MAX), {0, "cd", 2}, "line 1 again");
  // The LF of a CR LF that a read's buffer cuts from its CR still belongs to the same break.
  const std::string cut = Write("cut.txt", std::string(64 * 1024 - 1, 'x') + "\r\nyz");
  ExpectStretch(reader.Read(cut, 1, 0, SIZE_MAX), {0, "yz", 2}, "after a cut CR LF");
}

TEST_F(FileLineReader, GivesStretchesOfOneLineGoingForwardAndStartsAgainForAnEarlierOne) {
  const std::string file = Write("long.txt", "skip\n0123456789abcdefghij\nlast");
  const struct {
    int32_t Line;
    size_t From;
    size_t To;
    TExpected Stretch;
  } steps[] = {
      {1, 2, 6, {2, "2345", 6}},
      // Overlapping the last stretch, and beyond it
      {1, 4, 9, {4, "45678", 9}},
      {1, 12, 15, {12, "cde", 15}},
      // Past the line's end: what there is, and the line's length
      {1, 18, 40, {18, "ij", 20}},
      {1, 25, 40, {20, "", 20}},
      // Before the stretch last given: read again from the start
      {1, 0, 3, {0, "012", 3}},
      {2, 1, 99, {1, "ast", 4}},
  };
  TFileLineReader reader;
  for (const auto& s : steps) {
    ExpectStretch(reader.Read(file, s.Line, s.From, s.To), s.Stretch,
                  std::to_string(s.Line) + ":" + std::to_string(s.From) + "-" +
                      std::to_string(s.To));
  }
}

// The host holds no file open between hits (on Windows an open file could not be deleted): a
// read goes on where the last one stopped by opening the file again.
TEST_F(FileLineReader, ClosesTheFileBetweenReadsAndGoesOnWhereItStopped) {
  std::string bytes;
  for (int n = 0; n < 20000; ++n) {
    bytes += "line " + std::to_string(n) + "\n";
  }
  const std::string file = Write("many.txt", bytes);
  TFileLineReader reader;
  ExpectStretch(reader.Read(file, 3, 0, SIZE_MAX), {0, "line 3", 6}, "line 3");
  ExpectStretch(reader.Read(file, 15000, 5, 9), {5, "1500", 9}, "line 15000");
  ExpectStretch(reader.Read(file, 15000, 7, 99), {7, "000", 10}, "line 15000 on");
  ExpectStretch(reader.Read(file, 19999, 0, 99), {0, "line 19999", 10}, "line 19999");
  EXPECT_TRUE(std::filesystem::remove(file));
  EXPECT_EQ(reader.Read(file, 20000, 0, 99), std::nullopt);
}

TEST_F(FileLineReader, GivesNothingForAFileThatCannotBeRead) {
  TFileLineReader reader;
  EXPECT_EQ(reader.Read((folder / "missing.txt").string(), 0, 0, 10), std::nullopt);
  EXPECT_EQ(reader.Read(Write("a.txt", "ab"), -1, 0, 10), std::nullopt);
}

} // namespace
} // namespace quillbox
