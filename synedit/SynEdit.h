// The editor control TSynEdit, used as a text buffer: its line list loads a file, gives the
// whole text with CR LF breaks, one line, and the column and line of a char index.
// Entry points: TSynEditStringList::LoadFromFile, CharIndexToRowCol. Tests:
// tests/synedit/SynEditTest.cpp
#pragma once

#include "toolkit/Controls.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A place in the text: Char is the column and Line the line, both counted from 1.
struct TBufferCoord {
  int Char;
  int Line;
};

class TSynEditStringList {
public:
  // Replaces the lines by the file's bytes, split at CR LF, a lone CR and a lone LF; a break
  // at the very end adds an empty last line, and an empty file has no lines. Raises EFOpenError
  // when the file cannot be opened. The bytes are read into a buffer kept from file to file;
  // the lines are indexed when first asked for, and the joined text made when Text() is.
  void LoadFromFile(const std::string& fileName);

  int Count() const;
  // Line index, from 0; the empty text when the index is out of range.
  std::string_view Strings(int index) const;
  // The lines joined with CR LF between them and none after the last. A file whose breaks are
  // all CR LF is its own joined text; any other is joined in place, over its bytes.
  const std::string& Text();
  // The column and line of a char index of Text, from 0. An index past the last line's text
  // and its two break chars gives column 1 of the line after the last.
  TBufferCoord CharIndexToRowCol(int index) const;

  // Reads the file piece by piece instead, for a search that needs no whole text: each piece
  // holds whole lines only (the last line of the file may lack its break), given with the index
  // of its first line. Pieces are about pieceSize bytes, longer where one line is. The buffer is
  // the one that LoadFromFile uses; afterwards the list holds no lines. Raises EFOpenError when
  // the file cannot be opened.
  using TPieceHandler = std::function<void(std::string_view piece, int firstLine)>;
  void LoadInPieces(const std::string& fileName, size_t pieceSize, const TPieceHandler& onPiece);
  // The number of line breaks in the text (a CR LF is one).
  static size_t CountLineBreaks(std::string_view text);

  // The file's bytes as loaded, while BytesValid(): until Text() has joined them. A phrase
  // without line breaks can be found here: its hits lie inside one line, at the same column as
  // in Text(), and no line needs to be indexed unless there is a hit.
  std::string_view Bytes() const { return std::string_view(buffer.data(), byteCount); }
  bool BytesValid() const { return !joinedInPlace; }
  // The column and line of a byte index of Bytes(), as of the same char in Text().
  TBufferCoord ByteIndexToRowCol(int index) const;

private:
  void EnsureIndexed() const {
    if (!indexed) {
      BuildIndex();
    }
  }
  void BuildIndex() const;
  size_t JoinedSize() const { return byteCount + loneBreaks; }
  int LineLength(int index) const;
  void JoinInPlace();

  // Invariants, once indexed: lineStarts[k] is the index in the joined text of line k's first
  // char, so line k ends 2 chars before line k + 1 starts; byteLineStarts[k] is the same place
  // in the file's bytes. buffer holds the bytes until joinedInPlace, then the joined text.
  std::string buffer;
  std::string loadedFileName;
  size_t byteCount = 0; // the size of the file's bytes, whatever the buffer holds now
  bool joinedInPlace = false;
  bool loadedInPieces = false;  // the buffer holds no text, only what the last piece left
  // The index is built from the buffer on first use, by const readers too.
  mutable bool indexed = true;
  mutable size_t loneBreaks = 0;
  mutable std::vector<int> lineStarts;
  mutable std::vector<int> byteLineStarts;
};

// An editor control on a form. Display updates matter only to a visible editor; they are
// counted so that the pairs of BeginUpdate and EndUpdate nest.
class TSynEdit : public TWinControl {
public:
  explicit TSynEdit(TComponent* owner);

  TSynEditStringList& Lines() { return lines; }
  void BeginUpdate() { ++updateCount; }
  void EndUpdate();
  bool Updating() const { return updateCount > 0; }

private:
  TSynEditStringList lines;
  int updateCount = 0;
};
