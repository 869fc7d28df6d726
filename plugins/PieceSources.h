// The piece sources of the search loop: the file read in pieces (of a fixed size with an
// overlap, or of whole lines, a long line possibly cut), with each place's line counted in the
// file, the joined text made from the bytes as read, and the text buffer's joined text as one
// piece, placed by the buffer's own rule.
// Entry points: TFilePieceSource, TJoinedPieceSource, TBufferTextSource. Tests:
// tests/plugins/FileHitsTest.cpp.
#pragma once

#include "plugins/FilePieces.h"
#include "plugins/JoinedPieces.h"
#include "plugins/SearchLoop.h"
#include "synedit/SynEdit.h"

#include <cstddef>
#include <string>
#include <string_view>

// The file's own bytes, piece by piece (TFilePieces), each place's line found by TFileLines. The
// caller has a turn after each piece.
class TFilePieceSource {
public:
  static constexpr bool kTurnAfterPiece = true;

  TFilePieceSource(const std::string& fileName, size_t pieceSize, size_t overlap)
      : pieces(fileName, pieceSize, overlap), lines(pieces) {}
  TFilePieceSource(const std::string& fileName, size_t pieceSize, TFilePieces::TWholeLines whole)
      : pieces(fileName, pieceSize, whole), lines(pieces) {}
  TFilePieceSource(const TFilePieceSource&) = delete;
  TFilePieceSource& operator=(const TFilePieceSource&) = delete;

  bool Next() { return pieces.Next(); }
  std::string_view Piece() const { return pieces.Piece(); }
  size_t Start() const { return pieces.Start(); }
  size_t End() const { return pieces.End(); }
  bool CutInLine() const { return pieces.CutInLine(); }
  TLineOfPlace LineOf(size_t place);
  void LeavePiece() { lines.LeavePiece(); }

private:
  TFilePieces pieces;
  TFileLines lines; // reads `pieces`
};

// The file's joined text made from its bytes as read (TJoinedPieces): each piece is the whole
// held text, which begins at or before the line of the place given to KeepFrom; places are those
// of the joined text. The caller has a turn after each piece.
class TJoinedPieceSource {
public:
  static constexpr bool kTurnAfterPiece = true;

  TJoinedPieceSource(const std::string& fileName, size_t pieceSize) : pieces(fileName, pieceSize) {}
  TJoinedPieceSource(const TJoinedPieceSource&) = delete;
  TJoinedPieceSource& operator=(const TJoinedPieceSource&) = delete;

  bool Next() { return pieces.Next(); }
  std::string_view Piece() const { return pieces.Text(); }
  size_t Start() const { return pieces.Start(); }
  size_t End() const { return pieces.End(); }
  bool CutInLine() const { return false; }
  bool AtEnd() const { return pieces.AtEnd(); }
  void KeepFrom(size_t place) { pieces.KeepFrom(place); }
  TLineOfPlace LineOf(size_t place) { return pieces.LineOf(place); }
  void LeavePiece() {}

private:
  TJoinedPieces pieces;
};

// The file loaded into the text buffer, whose joined text (lines with CR LF between them) is the
// one piece, followed by a NUL; a place is an index of that text. Searched in one go, it gives the
// caller no turn: a long search of it is interrupted by the engine's own progress hook.
class TBufferTextSource {
public:
  static constexpr bool kTurnAfterPiece = false;

  // Loads the file into `lines`, raising its errors.
  TBufferTextSource(TSynEditStringList& lines, const std::string& fileName);

  bool Next();
  std::string_view Piece() const { return lines.Text(); }
  size_t Start() const { return 0; }
  size_t End() const { return lines.Text().size(); }
  bool CutInLine() const { return false; }
  // The buffer's index-to-position rule gives the column and the line; the line's start follows
  // from the column, also for the index past the last line (column 1 of the line after it, whose
  // text is empty).
  TLineOfPlace LineOf(size_t place) {
    const TBufferCoord coord = lines.CharIndexToRowCol(static_cast<int>(place), lineHint);
    return {static_cast<size_t>(coord.Line - 1), place - static_cast<size_t>(coord.Char - 1),
            lines.Strings(coord.Line - 1), false, true};
  }
  void LeavePiece() {}

private:
  const TSynEditStringList& lines;
  bool given = false; // whether Next has given the text
  int lineHint = 0;   // the line of the last place asked for
};
