// The editor control TSynEdit, used as a text buffer: its line list loads a file, gives the
// whole text with CR LF breaks, one line, and the column and line of a char index.
// Entry points: TSynEditStringList::LoadFromFile, CharIndexToRowCol. Tests:
// tests/synedit/SynEditTest.cpp
#pragma once

#include "toolkit/Controls.h"
#include "toolkit/LineBreaks.h"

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
  // Files are read this much at a time: small enough to stay in the processor's cache between
  // the read and what is done with the piece.
  static constexpr size_t kPieceSize = 256 * 1024;

  // Replaces the lines by the file's bytes, split at CR LF, a lone CR and a lone LF; a break
  // at the very end adds an empty last line, and an empty file has no lines. Raises EFOpenError
  // when the file cannot be opened. The file is read in pieces into a small buffer and joined
  // from there, in the same pass, into the text kept from file to file.
  void LoadFromFile(const std::string& fileName);

  int Count() const { return static_cast<int>(lineStarts.size()); }
  // Line index, from 0; the empty text when the index is out of range.
  std::string_view Strings(int index) const;
  // The lines joined with CR LF between them and none after the last.
  const std::string& Text() const { return text; }
  // The column and line of a char index of Text, from 0. An index past the last line's text
  // and its two break chars gives column 1 of the line after the last.
  TBufferCoord CharIndexToRowCol(int index) const;
  // The same, for indexes that mostly grow from call to call (the hits of one search):
  // lineHint, the line found last (from 0), is tried first, then the lines after it.
  TBufferCoord CharIndexToRowCol(int index, int& lineHint) const;

private:
  void Clear();
  void AppendJoined(std::string_view bytes, const std::string& fileName);
  void AddLineStart(const std::string& fileName);

  // Invariants: text is the joined text of the lines so far; lineStarts[k] is the index in it of
  // line k's first char, so line k ends 2 chars before line k + 1 starts. While a file is read,
  // `breaks` knows whether the last byte read was a CR, whose break an LF at the start of the
  // next piece belongs to.
  std::string text;
  std::vector<int> lineStarts;
  TLineSplitter breaks;
  // The pieces as read, kept (with their size) from file to file so that they are not cleared.
  std::string pieceBuffer;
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
