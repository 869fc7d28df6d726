// The plain search's own reading: pieces that overlap by a phrase's length less one, and the
// line of a place, counted on request, with the whole line's text also where it reaches outside
// the piece (read again from the file). Covers plugins/FilePieces.cpp.
#include "plugins/FilePieces.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, size_t>> PiecesOf(const std::string& fileName, size_t size,
                                                     size_t overlap) {
  TFilePieces pieces(fileName, size, overlap);
  std::vector<std::pair<std::string, size_t>> all;
  while (pieces.Next())
    all.emplace_back(pieces.Piece(), pieces.Start());
  return all;
}

TEST(FilePieces, EachPieceBeginsWithTheOverlapOfTheOneBefore) {
  TTempFolder folder;
  const std::string fileName = folder.Write("file", "abcdefghij");
  const std::vector<std::pair<std::string, size_t>> overlapping = {
      {"abcd", 0}, {"cdefgh", 2}, {"ghij", 6}};
  EXPECT_EQ(PiecesOf(fileName, 4, 2), overlapping);
  const std::vector<std::pair<std::string, size_t>> apart = {
      {"abc", 0}, {"def", 3}, {"ghi", 6}, {"j", 9}};
  EXPECT_EQ(PiecesOf(fileName, 3, 0), apart);
  EXPECT_TRUE(PiecesOf(folder.Write("empty", ""), 3, 2).empty());
}

TEST(FilePieces, PiecesOfWholeLinesEndAfterTheirLastBreak) {
  TTempFolder folder;
  const std::string fileName = folder.Write("file", "ab\ncd\r\nefghijk\rl");
  TFilePieces pieces(fileName, 3, TFilePieces::TWholeLines{});
  std::vector<std::pair<std::string, size_t>> all;
  while (pieces.Next()) {
    all.emplace_back(pieces.Piece(), pieces.Start());
    // The NUL after each piece, which the engine's view of it needs.
    EXPECT_EQ(pieces.Piece().data()[pieces.Piece().size()], '\0');
  }
  // A CR LF split by a read ends one piece with the CR; a line longer than a read makes its
  // piece longer; the last line ends the file without a break.
  const std::vector<std::pair<std::string, size_t>> expected = {
      {"ab\n", 0}, {"cd\r", 3}, {"\n", 6}, {"efghijk\r", 7}, {"l", 15}};
  EXPECT_EQ(all, expected);
}

TEST(FilePieces, PiecesOfWholeLinesMayCutALongLineWithAnOverlap) {
  TTempFolder folder;
  struct TPiece {
    std::string text;
    size_t start;
    bool cutInLine;
    bool operator==(const TPiece&) const = default;
  };
  const auto piecesOf = [&](const std::string& bytes) {
    TFilePieces pieces(folder.Write("file", bytes), 3, TFilePieces::TWholeLines{2});
    std::vector<TPiece> all;
    while (pieces.Next()) {
      all.push_back({std::string(pieces.Piece()), pieces.Start(), pieces.CutInLine()});
      EXPECT_EQ(pieces.Piece().data()[pieces.Piece().size()], '\0');
      EXPECT_EQ(pieces.NextStart(), pieces.End() - (pieces.CutInLine() ? 2 : 0));
    }
    return all;
  };
  // A piece without a break ends where the buffer is full; the next begins with its last two
  // bytes; the piece where the line ends is not cut. A file that ends right after a cut gives the
  // bytes passed on as its last piece.
  const std::vector<TPiece> expected = {{"ab\n", 0, false}, {"cde", 3, true},   {"def", 4, true},
                                        {"efg", 5, true},   {"fgh", 6, true},   {"ghi", 7, true},
                                        {"hij", 8, true},   {"ij\n", 9, false}, {"k", 12, false}};
  EXPECT_EQ(piecesOf("ab\ncdefghij\nk"), expected);
  const std::vector<TPiece> endsAfterACut = {{"abc", 0, true}, {"bcd", 1, true}, {"cd", 2, false}};
  EXPECT_EQ(piecesOf("abcd"), endsAfterACut);
}

struct TLinePlace {
  size_t at;
  size_t line;
  size_t lineStart;
  std::string text;
  bool operator==(const TLinePlace&) const = default;
};

void PrintTo(const TLinePlace& place, std::ostream* out) {
  *out << "(" << place.at << "," << place.line << "," << place.lineStart << ","
       << testing::PrintToString(place.text) << ")";
}

// The line of each place, asked for in the piece that first holds it, as the search does.
std::vector<TLinePlace> LinesAt(const std::string& fileName, size_t pieceSize,
                                const std::vector<size_t>& places) {
  TFilePieces pieces(fileName, pieceSize, 0);
  TFileLines lines(pieces);
  std::vector<TLinePlace> found;
  size_t next = 0;
  while (pieces.Next()) {
    for (; next < places.size() && places[next] < pieces.End(); ++next) {
      lines.MoveTo(places[next]);
      found.push_back(
          {places[next], lines.Line(), lines.LineStart(), std::string(lines.LineText())});
    }
    lines.LeavePiece();
  }
  return found;
}

// A file larger than an int can count is read to its end in every kind of piece, with its places
// past 2 GiB, as long as each piece fits one: a sparse file of 2 GiB and 8 KiB, its lines short
// at both ends and one of 2 GiB of NULs between them (cut, since lines may be cut).
TEST(FilePieces, AFileOver2GiBIsReadInPiecesToItsEnd) {
  TTempFolder folder;
  const std::string fileName = folder.Write("big", "head\n");
  const size_t tailAt = (size_t{1} << 31) + 4096;
  std::filesystem::resize_file(fileName, tailAt);
  {
    std::ofstream file(fileName, std::ios::binary | std::ios::app);
    file << "\ntail one\ntail two\n";
  }
  const size_t size = tailAt + 19;
  const auto readToEnd = [&](TFilePieces& pieces) {
    std::string last;
    size_t end = 0;
    while (pieces.Next()) {
      last = std::string(
          pieces.Piece().substr(pieces.Piece().size() > 19 ? pieces.Piece().size() - 19 : 0));
      end = pieces.End();
    }
    EXPECT_EQ(end, size);
    EXPECT_EQ(last, "\ntail one\ntail two\n");
  };
  TFilePieces overlapping(fileName, kFilePieceSize, 5);
  readToEnd(overlapping);
  TFilePieces cutLines(fileName, kFilePieceSize, TFilePieces::TWholeLines{10});
  readToEnd(cutLines);
}

TEST(FileLines, FollowPlacesAcrossEveryKindOfBreakAndPiece) {
  TTempFolder folder;
  // Breaks of each kind, a CR LF that pieces of 4 bytes cut in two, and a line longer than a
  // piece that a piece neither begins nor ends.
  const std::string fileName = folder.Write("file", "ab\r\ncd\ref\n\nlong line here\r\nz");
  const std::vector<TLinePlace> expected = {{0, 0, 0, "ab"},
                                            {5, 1, 4, "cd"},
                                            {8, 2, 7, "ef"},
                                            {14, 4, 11, "long line here"},
                                            {24, 4, 11, "long line here"},
                                            {27, 5, 27, "z"}};
  for (const size_t pieceSize : {size_t{1}, size_t{3}, size_t{4}, size_t{100}})
    EXPECT_EQ(LinesAt(fileName, pieceSize, {0, 5, 8, 14, 24, 27}), expected) << pieceSize;
}

TEST(FileLines, AHugeLineIsNotHeldUnlessAPlaceOnItIsAskedFor) {
  TTempFolder folder;
  const std::string line(3'000'000, 'x');
  const std::string fileName = folder.Write("file", "first\n" + line + "\r\nlast");
  // Places on the huge line in its middle piece and near its end, then on the last line.
  const std::vector<TLinePlace> expected = {
      {1'500'000, 1, 6, line}, {3'000'005, 1, 6, line}, {3'000'008, 2, 3'000'008, "last"}};
  EXPECT_EQ(LinesAt(fileName, 4096, {1'500'000, 3'000'005, 3'000'008}), expected);
  // Without a place on it, the last line is still found after a line that no piece held whole.
  EXPECT_EQ(LinesAt(fileName, 4096, {3'000'009}),
            (std::vector<TLinePlace>{{3'000'009, 2, 3'000'008, "last"}}));
}

} // namespace
