// The plain search's own reading: pieces of whole lines with the index of their first line, the
// word-wise count of line breaks, and the line cursor. Covers plugins/Unit1FilePieces.cpp.
#include "plugins/Unit1FilePieces.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(LineBreakCount, CountsEveryKindOfBreakInLongTexts) {
  // Long enough for the word-wise count's batches and their sums; a CR LF is one break.
  EXPECT_EQ(CountLineBreaks(std::string(100000, '\n')), 100000u);
  EXPECT_EQ(CountLineBreaks(std::string(5000, 'x') + "\r\n\r\r\nx\n"), 4u);
  std::string mixed;
  for (int i = 0; i < 3000; ++i)
    mixed += "ab\r\ncd\ref\n";
  EXPECT_EQ(CountLineBreaks(mixed), 9000u);
  EXPECT_EQ(CountLineBreaks(""), 0u);
}

TEST(FilePieces, HoldWholeLinesWithTheIndexOfTheirFirstLine) {
  // Reads of 3 bytes, then of what room is left: a CR at the end of a read may be half a CR LF,
  // so its line waits for the next read; a line longer than a read grows the piece.
  TTempFolder folder;
  const std::string fileName = folder.Write("file", "ab\r\ncd\ref\r\r\nlong line\n");
  std::vector<std::pair<std::string, int>> pieces;
  ReadInPieces(fileName, 3, [&](std::string_view piece, int firstLine) {
    pieces.emplace_back(piece, firstLine);
  });
  const std::vector<std::pair<std::string, int>> expected = {
      {"ab\r\n", 0}, {"cd\r", 1}, {"ef\r\r\n", 2}, {"long line\n", 4}};
  EXPECT_EQ(pieces, expected);
}

TEST(LineCursor, FollowsPlacesAcrossEveryKindOfBreak) {
  // The places are those of hits of a phrase without breaks: chars of a line, or an empty line.
  const std::string piece = "ab\r\ncd\ref\n\ngh";
  TLineCursor cursor(piece, 7);
  const struct {
    size_t at;
    int line;
    size_t start;
    size_t end;
  } cases[] = {{0, 7, 0, 2}, {1, 7, 0, 2},     {4, 8, 4, 6},
               {7, 9, 7, 9}, {10, 10, 10, 10}, {12, 11, 11, 13}};
  for (const auto& c : cases) {
    cursor.MoveTo(c.at);
    EXPECT_EQ(cursor.Line(), c.line) << c.at;
    EXPECT_EQ(cursor.Start(), c.start) << c.at;
    EXPECT_EQ(cursor.End(), c.end) << c.at;
  }
}

} // namespace
