// What the plain search of a phrase without line breaks reads instead of the text buffer: the
// file in pieces of whole lines, the number of line breaks in a piece, and a cursor that finds
// the line of a place in a piece. Entry points: ReadInPieces, CountLineBreaks, TLineCursor.
// Tests: tests/plugins/FilePiecesTest.cpp, and tests/plugins/FileHitsTest.cpp through the search.
#pragma once

#include "synedit/SynEdit.h"
#include "toolkit/LineBreaks.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Pieces are as large as the text buffer's reads, for the same reason: each stays in the
// processor's cache between its read and its search.
constexpr size_t kFilePieceSize = TSynEditStringList::kPieceSize;

// Reads the file piece by piece: each piece holds whole lines only (the last line of the file
// may lack its break), given with the index of its first line. Pieces are about pieceSize bytes,
// longer where one line is. Raises EFOpenError when the file cannot be opened.
using TPieceHandler = std::function<void(std::string_view piece, int firstLine)>;
void ReadInPieces(const std::string& fileName, size_t pieceSize, const TPieceHandler& onPiece);

// The number of line breaks in the text (a CR LF is one).
size_t CountLineBreaks(std::string_view text);

// The line that holds a place of a piece of whole lines, for places that only move forward: the
// breaks are scanned once, and only up to the last place asked for.
class TLineCursor {
public:
  TLineCursor(std::string_view piece, int firstLine) : piece(piece), line(firstLine) {}

  // Moves to the line that holds the char at `at`.
  void MoveTo(size_t at) {
    for (size_t lineBreak = breaks.Next(start); lineBreak < at; lineBreak = breaks.Next(start)) {
      start = PastLineBreak(piece, lineBreak);
      ++line;
    }
  }
  // The line's index, from 0, and where it starts in the piece.
  int Line() const { return line; }
  size_t Start() const { return start; }
  // The end of the current line: its break, or the end of the piece.
  size_t End() { return breaks.Next(start); }

private:
  std::string_view piece;
  TLineBreakScanner breaks{piece};
  int line;
  size_t start = 0;
};
