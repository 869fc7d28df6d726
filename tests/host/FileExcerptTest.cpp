// Tests of the part of a file that the viewer shows for a hit (host/FileExcerpt.cpp): where a
// line begins in a file read in pieces, which bytes around a hit make the excerpt, the excerpt
// read from a real file of several pieces, and the caption that says which lines are shown.
#include "FileExcerpt.h"

#include "HostError.h"
#include "ResultSelection.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quillbox {
namespace {

// The line starts of one text, fed in pieces of every size from 1 byte to the whole text: a CR
// LF split between two pieces is one break, wherever the split falls.
TEST(LineStartFinder, FindsEachLineStartWhateverThePieces) {
  // CR LF, a lone CR, two LFs, and a CR at the very end, which one more, empty, line follows.
  const std::string text = "ab\r\ncd\re\n\nf\r";
  const struct {
    int32_t Line;
    std::optional<uint64_t> Start;
  } cases[] = {
      {0, 0}, {1, 4}, {2, 7}, {3, 9}, {4, 10}, {5, 12}, {6, std::nullopt},
  };
  for (size_t pieceSize = 1; pieceSize <= text.size(); ++pieceSize) {
    for (const auto& c : cases) {
      TLineStartFinder finder(c.Line);
      bool found = finder.Start().has_value();
      for (size_t at = 0; at < text.size() && !found; at += pieceSize) {
        found = finder.Feed(std::string_view(text).substr(at, pieceSize));
      }
      if (!found) {
        found = finder.Finish();
      }
      EXPECT_EQ(found, c.Start.has_value()) << "line " << c.Line << ", pieces of " << pieceSize;
      EXPECT_EQ(finder.Start(), c.Start) << "line " << c.Line << ", pieces of " << pieceSize;
    }
  }
}

// Pieces long enough for the vectorised count, with CR LF breaks across its 64-byte blocks.
TEST(LineStartFinder, CountsLongPiecesAsTheirBreaksGo) {
  std::string text;
  for (int line = 0; line < 1000; ++line) {
    text += line % 2 == 0 ? "0123456789abcde\r\n" : "0123456789abcdef\n"; // 17 bytes each
  }
  for (const int32_t line : {1, 63, 64, 500, 999}) {
    TLineStartFinder finder(line);
    ASSERT_TRUE(finder.Feed(std::string_view(text).substr(0, 4000)) ||
                finder.Feed(std::string_view(text).substr(4000)))
        << line;
    EXPECT_EQ(finder.Start(), uint64_t{17} * static_cast<uint64_t>(line)) << line;
  }
}

struct TExpectedPlace {
  uint64_t Begin;
  uint64_t End;
  int32_t FirstLine;
  size_t FirstColumn;
  int32_t LastLine;
  bool LastLineCut;
  bool ReachesFileEnd;
};

void ExpectPlace(const TExcerptPlace& got, const TExpectedPlace& expected,
                 const std::string& what) {
  EXPECT_EQ(got.Begin, expected.Begin) << what;
  EXPECT_EQ(got.End, expected.End) << what;
  EXPECT_EQ(got.FirstLine, expected.FirstLine) << what;
  EXPECT_EQ(got.FirstColumn, expected.FirstColumn) << what;
  EXPECT_EQ(got.LastLine, expected.LastLine) << what;
  EXPECT_EQ(got.LastLineCut, expected.LastLineCut) << what;
  EXPECT_EQ(got.ReachesFileEnd, expected.ReachesFileEnd) << what;
}

// Which bytes make the excerpt, for hits in small texts with small budgets (of bytes, and of the
// hit's line). Each case is placed
// twice: from the whole text, and from the read range alone (the bytes that ReadFileExcerpt
// reads), which must give the same excerpt.
TEST(PlaceExcerpt, TakesWholeLinesAroundTheHitWithinTheBudget) {
  const std::string lfLines =
      "line0\nline1\nline2\nline3\nline4\nline5\nline6\nline7\nline8\nline9\n";
  const std::string crLfLines = "aa\r\nbb\r\ncc\r\ndd\r\n";
  const std::string longLine =
      std::string(100, 'x') + "needle" + std::string(100, 'y') + "\nnext\n";
  const std::string longAfter = "needle" + std::string(100, 'y') + "\nnext\n";
  const std::string longBefore = std::string(100, 'x') + "needle\nnext\n";
  const std::string phrase = "zero one two\nalpha\nbeta gamma\nlast\n";
  const struct {
    const char* What;
    const std::string& Text;
    THitPlace Hit;
    TExcerptBudget Budget;
    TExpectedPlace Place;
  } cases[] = {
      // "line5" (line 5 at byte 30) within a budget larger than the file: the whole file, whose
      // final break is followed by an empty line 10.
      {"whole file", lfLines, {5, 30, 1, 5}, {1000, 1000}, {0, 60, 0, 0, 10, false, true}},
      // Six bytes on each side: from line 4's start (byte 24) to line 6's end (before its LF at
      // byte 41).
      {"lines 4 to 6", lfLines, {5, 30, 1, 5}, {12, 12}, {24, 41, 4, 0, 6, false, false}},
      // Seven bytes before the hit reach the LF that ends line 3: line 4 is still the first.
      {"from a break", lfLines, {5, 30, 1, 5}, {14, 14}, {24, 41, 4, 0, 6, false, false}},
      // A hit in the first line: the excerpt begins at the file's start, and ends at the first
      // break within six bytes after the hit.
      {"first line", lfLines, {0, 0, 2, 3}, {12, 12}, {0, 5, 0, 0, 0, false, false}},
      // A hit in the last line with text: the excerpt ends at the file's end.
      {"last line", lfLines, {9, 54, 1, 5}, {12, 12}, {48, 60, 8, 0, 10, false, true}},
      // "cc" (line 2 at byte 8): four bytes back is byte 4, line 1's start.
      {"CR LF lines", crLfLines, {2, 8, 1, 2}, {8, 8}, {4, 14, 1, 0, 3, false, false}},
      // Five bytes back is the LF of line 0's CR LF: line 1 begins after it, not at it.
      {"inside a CR LF", crLfLines, {2, 8, 1, 2}, {10, 10}, {4, 14, 1, 0, 3, false, false}},
      // Three bytes back is inside line 1: the excerpt begins at the next line, the hit's.
      {"inside a line", crLfLines, {2, 8, 1, 2}, {6, 6}, {8, 10, 2, 0, 2, false, false}},
      // A line longer than the budget is cut around the hit: ten chars on each side.
      {"long line", longLine, {0, 0, 101, 6}, {20, 20}, {90, 116, 0, 90, 0, true, false}},
      // The same within the bytes but not within the line's budget: ten chars on each side.
      {"long line, line budget",
       longLine,
       {0, 0, 101, 6},
       {1000, 20},
       {90, 116, 0, 90, 0, true, false}},
      // Only after the hit is the line too long; only before it.
      {"long after the hit", longAfter, {0, 0, 1, 6}, {1000, 20}, {0, 16, 0, 0, 0, true, false}},
      {"long before the hit",
       longBefore,
       {0, 0, 101, 6},
       {1000, 20},
       {90, 112, 0, 90, 2, false, true}},
      // A hit across a line break (11 chars as the plug-in counts "alpha", CR LF, "beta"; 10
      // bytes in the file): the six bytes after it are counted from its end in the file.
      {"hit across a break", phrase, {1, 13, 1, 11}, {12, 12}, {13, 29, 1, 0, 2, false, false}},
  };
  for (const auto& c : cases) {
    const TExcerptPlace place = PlaceExcerpt(c.Text, 0, true, c.Hit, c.Budget);
    ExpectPlace(place, c.Place, c.What);
    EXPECT_EQ(place.Whole(), std::string_view(c.What) == "whole file") << c.What;
    const TByteRange range = ExcerptReadRange(c.Hit, c.Budget);
    const std::string read = c.Text.substr(range.First, range.Last - range.First);
    ExpectPlace(PlaceExcerpt(read, range.First, range.First + read.size() == c.Text.size(), c.Hit,
                             c.Budget),
                c.Place, std::string(c.What) + ", from the read range");
  }
}

class ReadFileExcerpt : public testing::Test {
protected:
  const TTempFolder folder;
};

// 300,000 lines "row NNNNNNN" CR LF (13 bytes each, 3.9 MB): the lines are counted over several
// pieces of a megabyte, whose edges fall inside lines and inside CR LF breaks. The hit is the
// line's number; the excerpt's text selects it and shows the lines around it.
TEST_F(ReadFileExcerpt, ShowsTheLinesAroundTheHitFromAFileOfManyPieces) {
  constexpr int32_t kLines = 300000;
  std::string bytes;
  bytes.reserve(13 * kLines);
  char row[16];
  for (int32_t line = 0; line < kLines; ++line) {
    std::snprintf(row, sizeof row, "row %07d\r\n", line);
    bytes += row;
  }
  const std::string file = folder.Write("rows.txt", bytes);
  // 650 bytes on each side: the excerpt begins 4 bytes into line L-50, so at line L-49, and
  // ends at the CR of line L+50.
  constexpr TExcerptBudget kBudget{1300, 1300};
  const struct {
    int32_t Line;
    int32_t FirstLine;
    int32_t LastLine;
  } cases[] = {
      {0, 0, 50},
      // The pieces end 9 bytes into line 80659 (in the hit), 5 into line 161319 and 1 into line
      // 241979.
      {80659, 80610, 80709},
      {80660, 80611, 80710},
      {161319, 161270, 161369},
      {241979, 241930, 242029},
      // The last line with text: the excerpt ends with the empty line after the final break.
      {kLines - 1, kLines - 50, kLines},
  };
  for (const auto& c : cases) {
    char number[8];
    std::snprintf(number, sizeof number, "%07d", c.Line);
    const TSearchResult hit{file, "", 5, c.Line, 7};
    const TFileExcerpt excerpt = quillbox::ReadFileExcerpt(file, hit, kBudget);
    EXPECT_EQ(excerpt.Place.FirstLine, c.FirstLine) << c.Line;
    EXPECT_EQ(excerpt.Place.LastLine, c.LastLine) << c.Line;
    EXPECT_EQ(excerpt.Place.Begin, uint64_t{13} * static_cast<uint64_t>(c.FirstLine)) << c.Line;
    const std::string text = ViewerText(excerpt.Bytes);
    const TTextSpan span = SelectionOfResult(text, ResultInExcerpt(hit, excerpt.Place));
    EXPECT_EQ(text.substr(span.Start, span.End - span.Start), number) << c.Line;
    EXPECT_EQ(text.substr(span.Start - 4, 4), "row ") << c.Line;
  }
}

// A file that has lost the hit's line, or is gone, is an error that says so.
TEST_F(ReadFileExcerpt, SaysWhenTheLineOrTheFileIsGone) {
  const std::string file = folder.Write("short.txt", "one\ntwo\n");
  EXPECT_THROW(quillbox::ReadFileExcerpt(file, {file, "", 1, 3, 1}, {100, 100}), EHostError);
  EXPECT_THROW(quillbox::ReadFileExcerpt(folder / "missing.txt", {file, "", 1, 0, 1}, {100, 100}),
               EHostError);
  try {
    quillbox::ReadFileExcerpt(file, {file, "", 1, 5, 1}, {100, 100});
    ADD_FAILURE() << "no error for a line past the file's end";
  } catch (const EHostError& error) {
    EXPECT_EQ(std::string(error.what()),
              "'" + file + "' has no line 6 any more: it changed since the search");
  }
}

// Only the hit's line moves its column: on the first line the chars before the excerpt go.
TEST(ResultInExcerpt, CountsTheHitFromTheExcerptsStart) {
  const TExcerptPlace cutLine{90, 116, 7, 90, 7, true, false};
  const TExcerptPlace lines{24, 41, 4, 0, 6, false, false};
  const struct {
    TExcerptPlace Place;
    int32_t Line;
    int32_t Column;
    int32_t ShiftedLine;
    int32_t ShiftedColumn;
  } cases[] = {
      {cutLine, 7, 101, 0, 11},
      {lines, 5, 3, 1, 3},
      {lines, 4, 2, 0, 2},
  };
  for (const auto& c : cases) {
    const TSearchResult shifted = ResultInExcerpt({"f", "", c.Column, c.Line, 6}, c.Place);
    EXPECT_EQ(shifted.Line, c.ShiftedLine) << c.Line << ":" << c.Column;
    EXPECT_EQ(shifted.Column, c.ShiftedColumn) << c.Line << ":" << c.Column;
    EXPECT_EQ(shifted.Length, 6);
  }
}

// A hit within the loaded excerpt is shown without reading the file again, if its line has
// enough lines around it to stand in the middle of the viewer.
TEST(ExcerptShowsHit, WantsTheMarginOfLinesAroundTheHitOrTheFilesEdge) {
  const TExcerptPlace middle{5000, 9000, 100, 0, 400, false, false};
  const TExcerptPlace fileStart{0, 9000, 0, 0, 400, false, false};
  const TExcerptPlace fileEnd{5000, 9000, 100, 0, 400, false, true};
  const TExcerptPlace cutLine{90, 116, 7, 90, 7, true, false};
  const struct {
    const char* What;
    TExcerptPlace Place;
    int32_t Line;
    bool Shown;
  } cases[] = {
      {"the middle", middle, 250, true},
      {"just the margin before", middle, 150, true},
      {"too near the first line", middle, 149, false},
      {"just the margin after", middle, 350, true},
      {"too near the last line", middle, 351, false},
      {"before the excerpt", middle, 20, false},
      {"after the excerpt", middle, 900, false},
      {"near the file's start", fileStart, 3, true},
      {"near the file's end", fileEnd, 399, true},
      {"past the file's end", fileEnd, 401, false},
      {"on a line cut around another hit", cutLine, 7, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExcerptShowsHit(c.Place, {"f", "", 1, c.Line, 1}, 50), c.Shown) << c.What;
  }
}

TEST(ExcerptCaption, SaysWhichLinesAPartOfTheFileShows) {
  const struct {
    TExcerptPlace Place;
    const char* Caption;
  } cases[] = {
      {{0, 60, 0, 0, 10, false, true}, "big.txt - line 6 (read-only)"},
      {{24, 41, 4, 0, 6, false, false}, "big.txt - line 6 (lines 5-7 shown, read-only)"},
      {{90, 116, 5, 90, 5, true, false}, "big.txt - line 6 (part of line 6 shown, read-only)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExcerptCaption("big.txt", {"big.txt", "", 1, 5, 1}, c.Place), c.Caption);
  }
}

} // namespace
} // namespace quillbox
