// What the searches that need no joined text read instead of the text buffer (a phrase without
// line breaks, a pattern whose matches lie within lines): the file in pieces of a fixed size or
// of whole lines, a long line possibly cut, and the line of a place, whose breaks are counted
// only as far as a hit asks, with its whole text read again from the file when the piece does
// not hold it.
// Entry points: TFilePieces, TFileLines. Tests: tests/plugins/FilePiecesTest.cpp, and
// tests/plugins/FileHitsTest.cpp through the search.
#pragma once

#include "plugins/ByteScan/ScanKernels.h"
#include "synedit/SynEdit.h"
#include "system/OsServices.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Pieces are as large as the text buffer's reads, for the same reason: each stays in the
// processor's cache between its read and its search.
constexpr size_t kFilePieceSize = TSynEditStringList::kPieceSize;

// The file, read piece by piece. Each piece begins with the last `overlap` bytes of the one
// before (fewer at the file's start), so that a phrase of overlap + 1 bytes is found also where
// a read ends inside it; the rest is up to pieceSize new bytes. Or, with TWholeLines, each piece
// holds whole lines: it ends right after its last line break (at the file's end, the last line
// with or without one), the next begins there, and a line longer than pieceSize makes the piece
// as long as the line, unless lines may be cut: then a piece that holds no break ends where its
// buffer is full, inside the line, and the next begins with its last lineOverlap bytes. A piece is
// followed by a NUL in the buffer. Raises EFOpenError when the file cannot be opened,
// EFileTooLarge when a piece (a line that is not cut) is too long for a text's int
// positions; the file's own size is not bound by them.
class TFilePieces {
public:
  struct TWholeLines {
    // 0: no line is cut. Otherwise the bytes a piece cut inside a line passes on to the next,
    // and a piece then holds at least lineOverlap + 1 bytes.
    size_t lineOverlap = 0;
  };

  TFilePieces(const std::string& fileName, size_t pieceSize, size_t overlap);
  TFilePieces(const std::string& fileName, size_t pieceSize, TWholeLines lines);

  // Reads the next piece; false when the file holds no more bytes.
  bool Next();
  std::string_view Piece() const { return {buffer.get(), held}; }
  // The place in the file of the piece's first byte, and of the byte just after its last.
  size_t Start() const { return start; }
  size_t End() const { return start + held; }
  // Where the next piece will begin: places before it are never in a later piece.
  size_t NextStart() const {
    return End() - (wholeLines && !cutInLine ? 0 : std::min(overlap, held));
  }
  // Of pieces of whole lines: whether the piece ends inside a line (the next then begins with
  // its last lineOverlap bytes).
  bool CutInLine() const { return cutInLine; }
  // True once the file is known to hold nothing after the piece.
  bool AtEnd() const { return atEnd; }
  // Reads up to `capacity` bytes of the file from place `offset` again, or ahead of the piece;
  // fewer at the end of the file. Only for a file read in more than one piece.
  size_t ReadAt(size_t offset, char* into, size_t capacity) {
    return file.ReadAt(offset, into, capacity);
  }

private:
  bool ReadOverlapping();
  bool ReadWholeLines();
  void ReserveForLine();
  void Reserve(size_t bytes);
  void CheckLength();
  void EndPieceWithNul();

  std::string fileName;
  TSharedFileReader file;
  size_t pieceSize;
  size_t overlap; // of pieces of whole lines: their lineOverlap
  bool wholeLines = false;
  bool cutInLine = false;
  // Invariant: the buffer holds the piece (`held` bytes), then `ahead` bytes read after it (the
  // start of a line that goes on in the next piece); the piece's NUL covers the first of those,
  // which is kept in aheadFirst meanwhile.
  TByteBuffer buffer;
  size_t capacity = 0;
  size_t held = 0;
  size_t ahead = 0;
  char aheadFirst = 0;
  size_t start = 0;
  bool atEnd = false;
};

// The line that holds a place of the current piece, for places that only move forward and are
// no line break (the places of hits of a phrase without breaks). No break is counted before the
// first place is asked for, so a file without hits has none counted; the first place reads the
// pieces already passed again to count theirs. From then on each piece's breaks are counted as
// it is left, while its bytes are in the processor's cache: reading them again for a later hit
// would cost more than counting them now. The end and the text of a line are found on the first
// request for that line.
class TFileLines {
public:
  explicit TFileLines(TFilePieces& pieces,
                      const byte_scan::TScanKernels& kernels = byte_scan::Kernels());

  // Moves to the line of the byte at file place `at`, a place of the current piece at or after
  // the last one asked for.
  void MoveTo(size_t at);
  // The current line's index, from 0, and the place in the file where it starts.
  size_t Line() const { return breaks; }
  size_t LineStart() const { return lineStart; }
  // Whether the current line's index from 1, and every column in it, fit an int (the host's
  // values); finds the line's end, as LineText does.
  bool LineFitsInt();
  // The current line's whole text: a view of the piece, or of a copy read from the file when the
  // line reaches outside the piece. Valid until the next call.
  std::string_view LineText();
  // Whether a NUL follows the text that LineText gave: the line's copy, or a line that ends where
  // the piece does.
  bool LineTextEndsWithNul() const { return textEndsWithNul; }
  // Called before the pieces read on: once a place was asked for, counts the breaks up to where
  // the next piece begins.
  void LeavePiece();

private:
  void CountTo(size_t at);
  void Count(const char* bytes, size_t size);
  size_t LineEnd();
  char* Scratch();

  TFilePieces& pieces;
  const byte_scan::TScanKernels& kernels;
  // Invariant: `breaks` line breaks lie before file place countedTo, the last of them just
  // before lineStart (0 without one); afterCr says whether the byte before countedTo is a CR.
  size_t countedTo = 0;
  size_t breaks = 0;
  size_t lineStart = 0;
  bool afterCr = false;
  bool asked = false;
  // The end of the line that starts at endOfLine, once found; the text of the line that starts
  // at copyOfLine, once read from the file.
  size_t endOfLine = byte_scan::kNone;
  size_t lineEnd = 0;
  size_t copyOfLine = byte_scan::kNone;
  std::string lineCopy;
  bool textEndsWithNul = false; // of the last LineText
  std::unique_ptr<char[]> scratch;
};
