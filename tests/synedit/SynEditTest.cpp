// The editor control's line list as a text buffer: the break rules of loading, the joined text,
// single lines, and char index to column and line against the rule's own walk over the lines.
// Covers synedit/SynEdit.cpp.
#include "synedit/SynEdit.h"

#include "TempFolder.h"
#include "system/OsServices.h"
#include "toolkit/Forms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

struct TLoadCase {
  std::string bytes;
  std::vector<std::string> lines;
  std::string text;
};

std::vector<std::string> LinesOf(const TSynEditStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) {
    lines.emplace_back(list.Strings(i));
  }
  return lines;
}

// The index-to-position rule as stated: walk the lines from the first.
TBufferCoord WalkFromFirstLine(const std::vector<std::string>& lines, int index) {
  int before = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const int length = static_cast<int>(lines[n].size());
    if (before + length + 2 > index) {
      return TBufferCoord{index - before + 1, static_cast<int>(n) + 1};
    }
    before += length + 2;
  }
  return TBufferCoord{1, static_cast<int>(lines.size()) + 1};
}

const TLoadCase loadCases[] = {
    {"", {}, ""},
    {"a", {"a"}, "a"},
    {"a\nb", {"a", "b"}, "a\r\nb"},
    {"a\rb", {"a", "b"}, "a\r\nb"},
    {"a\r\nb", {"a", "b"}, "a\r\nb"},
    {"a\n\rb", {"a", "", "b"}, "a\r\n\r\nb"},
    {"a\n", {"a", ""}, "a\r\n"},
    {"a\r", {"a", ""}, "a\r\n"},
    {"a\r\n", {"a", ""}, "a\r\n"},
    {"\n", {"", ""}, "\r\n"},
    {"\r\n\r\n", {"", "", ""}, "\r\n\r\n"},
    {"one\ntwo\r\nthree\rfour", {"one", "two", "three", "four"}, "one\r\ntwo\r\nthree\r\nfour"},
    {"a\0b\nc\t"s, {"a\0b"s, "c\t"}, "a\0b\r\nc\t"s},
};

class LinesTest : public ::testing::Test {
protected:
  TSynEditStringList& Load(const std::string& bytes) {
    lines.LoadFromFile(folder.Write("file", bytes));
    return lines;
  }

  TTempFolder folder;
  TSynEditStringList lines;
};

TEST_F(LinesTest, SplitsAtEveryKindOfBreakAndJoinsWithCrLf) {
  for (const TLoadCase& c : loadCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    Load(c.bytes);
    EXPECT_EQ(LinesOf(lines), c.lines);
    EXPECT_EQ(lines.Text(), c.text);
    EXPECT_EQ(lines.Strings(-1), "");
    EXPECT_EQ(lines.Strings(lines.Count()), "");
  }
}

TEST_F(LinesTest, IndexToPositionFollowsTheWalkFromTheFirstLine) {
  for (const TLoadCase& c : loadCases) {
    Load(c.bytes);
    const int end = static_cast<int>(c.text.size());
    for (int index = -2; index <= end + 4; ++index) {
      const TBufferCoord expected = WalkFromFirstLine(c.lines, index);
      const TBufferCoord actual = lines.CharIndexToRowCol(index);
      EXPECT_EQ(actual.Char, expected.Char) << testing::PrintToString(c.bytes) << " at " << index;
      EXPECT_EQ(actual.Line, expected.Line) << testing::PrintToString(c.bytes) << " at " << index;
    }
  }
}

// The hinted lookup gives what the walk gives whatever the hint: indexes in order (the hint
// then follows them), every index after every index (a hint behind and one ahead), and hints
// out of range.
TEST_F(LinesTest, HintedIndexToPositionAgreesWithTheWalk) {
  for (const TLoadCase& c : loadCases) {
    Load(c.bytes);
    const int end = static_cast<int>(c.text.size());
    int followingHint = 0;
    for (int index = -2; index <= end + 4; ++index) {
      const TBufferCoord expected = WalkFromFirstLine(c.lines, index);
      const TBufferCoord inOrder = lines.CharIndexToRowCol(index, followingHint);
      EXPECT_EQ(inOrder.Char, expected.Char) << testing::PrintToString(c.bytes) << " at " << index;
      EXPECT_EQ(inOrder.Line, expected.Line) << testing::PrintToString(c.bytes) << " at " << index;
      for (int hintIndex = -2; hintIndex <= end + 4; ++hintIndex) {
        int hint = lines.CharIndexToRowCol(hintIndex).Line - 1;
        const TBufferCoord hinted = lines.CharIndexToRowCol(index, hint);
        EXPECT_EQ(hinted.Char, expected.Char) << index << " after " << hintIndex;
        EXPECT_EQ(hinted.Line, expected.Line) << index << " after " << hintIndex;
      }
      for (int wildHint : {-5, lines.Count(), lines.Count() + 7}) {
        const TBufferCoord hinted = lines.CharIndexToRowCol(index, wildHint);
        EXPECT_EQ(hinted.Line, expected.Line) << index << " with hint " << wildHint;
      }
    }
  }
}

TEST_F(LinesTest, PositionsOnBreaksAndPastTheEnd) {
  Load("ab\ncd\ntx");
  const struct {
    int index;
    int column;
    int line;
  } cases[] = {
      {0, 1, 1}, {2, 3, 1},  {3, 4, 1},  {4, 1, 2},  {6, 3, 2},   {7, 4, 2},
      {8, 1, 3}, {10, 3, 3}, {11, 4, 3}, {12, 1, 4}, {100, 1, 4},
  };
  for (const auto& c : cases) {
    const TBufferCoord place = lines.CharIndexToRowCol(c.index);
    EXPECT_EQ(place.Char, c.column) << c.index;
    EXPECT_EQ(place.Line, c.line) << c.index;
  }
}

TEST_F(LinesTest, LoadingReplacesTheLinesAndAFailureRaisesEFOpenError) {
  Load("one\ntwo\nthree");
  Load("x");
  EXPECT_EQ(LinesOf(lines), std::vector<std::string>{"x"});
  EXPECT_THROW(lines.LoadFromFile(folder / "missing"), EFOpenError);
}

#ifdef __linux__
// The chars this process has read from files so far, as the kernel counts them.
long long CharsReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:")
      return value;
  }
  return -1;
}
#endif

// The joined text is at least as long as the file: a file larger than a text can be is refused
// from its size, before its bytes are read (a sparse file of 2 GiB and more here).
TEST_F(LinesTest, RefusesAFileTooLargeForTheTextBeforeReadingIt) {
  const std::string fileName = folder.Write("huge", "x");
  std::filesystem::resize_file(fileName, (size_t{1} << 31) + 16);
  TSynEditStringList list;
#ifdef __linux__
  const long long readBefore = CharsReadByProcess();
#endif
  EXPECT_THROW(list.LoadFromFile(fileName), EFileTooLarge);
  EXPECT_EQ(list.Count(), 0);
#ifdef __linux__
  EXPECT_LT(CharsReadByProcess() - readBefore, 1 << 20);
#endif
}

TEST(SynEdit, IsAControlOfItsFormWithNestedUpdates) {
  auto* form = new TForm(nullptr);
  auto* editor = new TSynEdit(form);
  editor->SetParent(form);
  editor->SetVisible(false);
  editor->BeginUpdate();
  editor->BeginUpdate();
  editor->EndUpdate();
  EXPECT_TRUE(editor->Updating());
  editor->EndUpdate();
  EXPECT_FALSE(editor->Updating());
  EXPECT_EQ(form->ControlCount(), 1);
  delete editor;
  EXPECT_EQ(form->ControlCount(), 0);
  EXPECT_EQ(form->ComponentCount(), 0);
  delete form;
}

TEST_F(LinesTest, BreaksAcrossTheReadPiecesOfALargeFile) {
  // Files are read 256 KiB at a time: a CR LF split by that boundary is still one break, a lone
  // CR there is one break too, and an LF right after the boundary is its own.
  const std::string head(256 * 1024 - 1, 'a');
  for (const auto& [tail, lineCount] : std::vector<std::pair<std::string, int>>{
           {"\r\nb", 2}, {"\rb", 2}, {"\r\n", 2}, {"b\nc", 2}, {"\r\r\nc", 3}}) {
    SCOPED_TRACE(testing::PrintToString(tail));
    Load(head + tail);
    EXPECT_EQ(lines.Count(), lineCount);
    EXPECT_EQ(lines.Strings(0).size(), head.size() + (tail[0] == 'b' ? 1 : 0));
    std::string joined = head + tail;
    for (size_t at = 0; (at = joined.find_first_of("\r\n", at)) != std::string::npos; at += 2)
      joined.replace(at, joined.compare(at, 2, "\r\n") == 0 ? 2 : 1, "\r\n");
    EXPECT_EQ(lines.Text(), joined);
  }
}

} // namespace
