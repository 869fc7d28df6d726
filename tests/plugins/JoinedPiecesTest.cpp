// The joined text made from the bytes as read: the same text as the text buffer's, whatever the
// breaks and wherever a read ends, the same line and column for every place, and only the kept
// lines held. Covers plugins/JoinedPieces.cpp.
#include "plugins/JoinedPieces.h"

#include "TempFolder.h"
#include "synedit/SynEdit.h"
#include "system/OsServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every kind of break, two breaks in a row, a CR LF and a lone CR at the end.
const char* const kMixedBreaks = "ab\ncd\r\nef\rgh\r\r\n\n\rij\n\r\nk\r\nlm\r";

// The whole joined text, gathered from the parts that each read appends, with the reader letting
// go of everything it may.
std::string GatheredText(const std::string& fileName, size_t pieceSize) {
  TJoinedPieces pieces(fileName, pieceSize);
  std::string gathered;
  bool lastGiven = false;
  while (pieces.Next()) {
    EXPECT_FALSE(lastGiven) << "a text after the last";
    lastGiven = pieces.AtEnd();
    EXPECT_EQ(pieces.Text().data()[pieces.Text().size()], '\0');
    gathered += pieces.Text().substr(gathered.size() - pieces.Start());
    pieces.KeepFrom(pieces.End());
  }
  // The last text is known as the last, also that of an empty file.
  EXPECT_TRUE(lastGiven);
  return gathered;
}

TEST(JoinedPieces, TheTextIsTheTextBuffersWhereverAReadEnds) {
  TTempFolder folder;
  for (const std::string& bytes : {std::string(kMixedBreaks), std::string("\r\n"), std::string("x"),
                                   std::string("\n\n"), std::string()}) {
    const std::string fileName = folder.Write("file", bytes);
    TSynEditStringList lines;
    lines.LoadFromFile(fileName);
    for (size_t pieceSize = 1; pieceSize <= bytes.size() + 1; ++pieceSize)
      EXPECT_EQ(GatheredText(fileName, pieceSize), lines.Text())
          << "piece size " << pieceSize << " of " << testing::PrintToString(bytes);
  }
}

// Every place of the joined text gets the line, column and line text that the text buffer gives
// it, also when its line began in a piece let go, or goes on past the held text.
TEST(JoinedPieces, EveryPlaceIsOnTheTextBuffersLine) {
  TTempFolder folder;
  const std::string bytes = std::string(kMixedBreaks) + "a long last line with no break";
  const std::string fileName = folder.Write("file", bytes);
  TSynEditStringList lines;
  lines.LoadFromFile(fileName);
  for (size_t pieceSize : {1, 2, 3, 5, 8, 64}) {
    // From the first place on, and from the middle (the breaks before it counted from the file).
    for (size_t first : {size_t{0}, lines.Text().size() / 2}) {
      TJoinedPieces pieces(fileName, pieceSize);
      ASSERT_TRUE(pieces.Next());
      for (size_t place = first; place <= lines.Text().size(); ++place) {
        pieces.KeepFrom(place);
        while (pieces.End() <= place && pieces.Next()) {
        }
        const TLineOfPlace line = pieces.LineOf(place);
        const TBufferCoord coord = lines.CharIndexToRowCol(static_cast<int>(place));
        const std::string context =
            "place " + std::to_string(place) + ", piece size " + std::to_string(pieceSize);
        EXPECT_EQ(line.index + 1, static_cast<size_t>(coord.Line)) << context;
        EXPECT_EQ(place - line.start + 1, static_cast<size_t>(coord.Char)) << context;
        EXPECT_EQ(line.text, lines.Strings(coord.Line - 1)) << context;
        EXPECT_TRUE(line.fitsInt);
        if (line.textEndsWithNul) {
          EXPECT_EQ(line.text.data()[line.text.size()], '\0') << context;
        }
      }
    }
  }
}

TEST(JoinedPieces, OnlyTheKeptLinesAreHeld) {
  TTempFolder folder;
  std::string bytes;
  for (int line = 0; line < 20000; ++line)
    bytes += "line " + std::to_string(line) + "\n";
  const std::string fileName = folder.Write("file", bytes);
  TJoinedPieces pieces(fileName, 4096);
  size_t mostHeld = 0;
  while (pieces.Next()) {
    mostHeld = std::max(mostHeld, pieces.Text().size());
    pieces.KeepFrom(pieces.End() - 3);
  }
  EXPECT_EQ(pieces.End(), bytes.size() + 20000);
  // The piece read last, its breaks doubled, and the one before that holds the kept line.
  EXPECT_LE(mostHeld, 4 * 4096u);
}

TEST(JoinedPieces, AFileThatCannotBeOpenedRaises) {
  TTempFolder folder;
  EXPECT_THROW(TJoinedPieces(folder.Path() + "/missing", 16), EFOpenError);
}

} // namespace
