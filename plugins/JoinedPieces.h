// The joined text of a file (its lines with CR LF between them, as the text buffer joins them)
// made from the bytes as read, piece by piece, without the whole of it in memory: each CR, LF and
// CR LF of the file is written as CR LF, and the text before the line of the place that its
// reader still needs is let go as the reading goes on.
// Entry point: TJoinedPieces. Tests: tests/plugins/JoinedPiecesTest.cpp.
#pragma once

#include "plugins/SearchLoop.h"
#include "system/OsServices.h"
#include "toolkit/LineBreaks.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

// The joined text, read on in pieces of about pieceSize bytes of the file. Places are indexes of
// the whole joined text. The held text runs from Start() to End(), followed by a NUL; it begins
// at or before the start of the line that holds the place given to KeepFrom, so the line of any
// place from there on is held from its start. Raises EFOpenError when the file cannot be opened,
// EFileTooLarge when the joined text would not fit the text buffer's int places (a file larger
// than that is refused before it is read, as the text buffer refuses it).
class TJoinedPieces {
public:
  TJoinedPieces(const std::string& fileName, size_t pieceSize);
  TJoinedPieces(const TJoinedPieces&) = delete;
  TJoinedPieces& operator=(const TJoinedPieces&) = delete;

  // Lets go of the text that KeepFrom no longer needs, then reads the next piece of the file and
  // appends its joined text; false once the held text has been given with AtEnd (an empty file
  // gives its empty text once). The held text may move.
  bool Next();
  std::string_view Text() const { return {buffer.data(), buffer.size()}; }
  size_t Start() const { return start; }
  size_t End() const { return start + buffer.size(); }
  // Whether the file is known to hold nothing after the held text: then the held text is the last.
  bool AtEnd() const { return atEnd; }
  // The places before `place` are not asked for again, and a later Next may let go of the text
  // before the line that holds it. Places given only grow.
  void KeepFrom(size_t place);
  // The line that holds a held place, for places that only grow and lie at or after the one
  // given to KeepFrom: its index, its start and its whole text, read on from the file when the
  // line goes on past the held text. Valid until the next call.
  TLineOfPlace LineOf(size_t place);

private:
  // Where each piece's joined text begins, and the place in the file of its first byte.
  struct TPieceStart {
    size_t joined;
    size_t file;
  };

  void Append(std::string_view bytes);
  void LetGoBeforeKeptLine();
  size_t LineStartOf(size_t place) const;
  size_t BreaksInFileBefore(size_t fileEnd);
  std::string_view LineTextFrom(size_t lineStart);

  std::string fileName;
  TSharedFileReader file;
  size_t pieceSize;
  std::string readBuffer;
  // Invariant: buffer holds the joined text from place `start` on; pieces.front() begins at
  // `start`; splitter knows whether the last byte read was a CR, whose break an LF at the start
  // of the next piece belongs to.
  std::string buffer;
  size_t start = 0;
  std::deque<TPieceStart> pieces;
  TLineSplitter splitter;
  size_t filePlace = 0; // where the next read of the file begins
  bool atEnd = false;
  size_t keepFrom = 0;
  // The line count, kept from the first LineOf on (a file without hits counts none): `breaks`
  // breaks lie before place countedTo, the last of them ending at lineStart; breaksBeforeStart
  // is the count before `start`.
  bool counting = false;
  size_t breaksBeforeStart = 0;
  size_t countedTo = 0;
  size_t breaks = 0;
  size_t lineStart = 0;
  std::string lineCopy;
};
