// The file in pieces for the plain search, and the line of a hit's place: breaks counted on
// request with the vectorised count, pieces already passed read again by place.
// Entry points: TFilePieces, TFileLines. Tests: tests/plugins/FilePiecesTest.cpp
#include "plugins/FilePieces.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Every index of a text searched at once (a piece, a line), with the two break chars after it,
// must fit an int.
constexpr size_t MaxTextLength = static_cast<size_t>(std::numeric_limits<int>::max()) - 2;

// Bytes read again from the file at a time, for counting or for a line's text.
constexpr size_t ScratchSize = kFilePieceSize;

} // namespace

TFilePieces::TFilePieces(const std::string& fileName, size_t pieceSize, size_t overlap)
    : fileName(fileName), file(fileName), pieceSize(std::max<size_t>(pieceSize, 1)),
      overlap(overlap) {}

TFilePieces::TFilePieces(const std::string& fileName, size_t pieceSize, TWholeLines lines)
    : TFilePieces(fileName, pieceSize, lines.lineOverlap) {
  wholeLines = true;
}

// The file itself may be of any size whose places fit a size_t (on a 32-bit system, less than
// 4 GiB); a piece is searched as one text, whose positions must fit an int.
void TFilePieces::CheckLength() {
  if (held > MaxTextLength || start > std::numeric_limits<size_t>::max() - held) {
    throw EFileTooLarge(fileName);
  }
}

// Room for `bytes` bytes and the NUL after them, keeping what the buffer holds.
void TFilePieces::Reserve(size_t bytes) {
  if (bytes + 1 <= capacity) {
    return;
  }
  const size_t grown = std::max(bytes + 1, capacity * 2);
  TByteBuffer larger = AllocateByteBuffer(grown);
  if (held + ahead > 0) {
    std::memcpy(larger.get(), buffer.get(), held + ahead);
  }
  buffer = std::move(larger);
  capacity = grown;
}

void TFilePieces::EndPieceWithNul() {
  aheadFirst = buffer[held];
  buffer[held] = '\0';
}

bool TFilePieces::Next() {
  if (atEnd) {
    return false;
  }
  const bool got = wholeLines ? ReadWholeLines() : ReadOverlapping();
  if (got) {
    EndPieceWithNul();
  }
  return got;
}

bool TFilePieces::ReadOverlapping() {
  Reserve(overlap + pieceSize);
  const size_t kept = End() - NextStart();
  std::memmove(buffer.get(), buffer.get() + held - kept, kept);
  start += held - kept;
  held = kept;
  const size_t got = file.Read(buffer.get() + held, pieceSize);
  if (got == 0) {
    atEnd = true;
    return false;
  }
  held += got;
  CheckLength();
  return true;
}

// The bytes that the last piece passes on (those read after it, or its last lineOverlap bytes when
// it was cut) move to the front; reads go on until the new bytes hold a line break, the file ends
// or, when lines may be cut, the buffer is full. While reading, `held` counts every byte read; the
// piece then ends after the last break.
bool TFilePieces::ReadWholeLines() {
  const size_t kept = End() - NextStart();
  if (ahead > 0) {
    buffer[held] = aheadFirst;
  }
  if (kept + ahead > 0) {
    std::memmove(buffer.get(), buffer.get() + held - kept, kept + ahead);
  }
  start += held - kept;
  held = kept + ahead;
  ahead = 0;
  cutInLine = false;
  for (;;) {
    if (held + 1 >= capacity) {
      if (overlap > 0 && capacity > 0) {
        cutInLine = true;
        return true;
      }
      ReserveForLine();
    }
    // Reads are of pieceSize bytes or what room is left.
    const size_t got = file.Read(buffer.get() + held, std::min(pieceSize, capacity - 1 - held));
    if (got == 0) {
      atEnd = true;
      return held > 0;
    }
    const size_t lastBreak = byte_scan::Kernels().findLastLineBreak(buffer.get() + held, got);
    held += got;
    CheckLength();
    if (lastBreak != byte_scan::kNone) {
      const size_t piece = held - got + lastBreak + 1;
      ahead = held - piece;
      held = piece;
      return true;
    }
  }
}

// Room for the line being read. When lines may be cut, one piece of at least lineOverlap + 1
// bytes, once. Otherwise a line that outgrows the buffer gets room for the rest of the file, as far
// as its size tells, and one byte more to see its end, at once: a long line is then not copied
// again at every doubling.
void TFilePieces::ReserveForLine() {
  if (overlap > 0) {
    Reserve(std::max(pieceSize, overlap + 1));
    return;
  }
  // A line longer than a text may be is an error once read, so no more room is taken for it.
  const size_t rest = std::min(file.SizeAtOpening() > start ? file.SizeAtOpening() - start + 1 : 0,
                               MaxTextLength + 1);
  Reserve(capacity == 0 ? pieceSize : std::max(held + pieceSize, rest));
}

TFileLines::TFileLines(TFilePieces& pieces, const byte_scan::TScanKernels& kernels)
    : pieces(pieces), kernels(kernels) {}

char* TFileLines::Scratch() {
  if (scratch == nullptr) {
    scratch = std::make_unique_for_overwrite<char[]>(ScratchSize);
  }
  return scratch.get();
}

// Counts the breaks of the next `size` bytes after countedTo, which these are.
// The last break char is looked for only where there is one (counted, or the LF of a CR LF
// whose CR ended the bytes before), from the end back: a long line costs no more than its count.
void TFileLines::Count(const char* bytes, size_t size) {
  const size_t found = kernels.countLineBreaks(bytes, size, afterCr);
  breaks += found;
  if (found > 0 || (afterCr && bytes[0] == '\n')) {
    lineStart = countedTo + kernels.findLastLineBreak(bytes, size) + 1;
  }
  afterCr = bytes[size - 1] == '\r';
  countedTo += size;
}

void TFileLines::CountTo(size_t at) {
  // Up to the current line's end, once found, there is no break to count: only its bytes would
  // be scanned again, for each hit on the line or after it.
  if (endOfLine == lineStart && countedTo < lineEnd) {
    const size_t skipTo = std::min(at, lineEnd);
    afterCr = afterCr && skipTo == countedTo;
    countedTo = skipTo;
  }
  // The part that earlier pieces held is read again; a file that has shrunk since gives no more
  // breaks.
  const size_t passedEnd = std::min(at, pieces.Start());
  while (countedTo < passedEnd) {
    const size_t got =
        pieces.ReadAt(countedTo, Scratch(), std::min(ScratchSize, passedEnd - countedTo));
    if (got == 0) {
      countedTo = passedEnd;
      break;
    }
    Count(Scratch(), got);
  }
  if (countedTo < at) {
    Count(pieces.Piece().data() + (countedTo - pieces.Start()), at - countedTo);
  }
}

void TFileLines::MoveTo(size_t at) {
  CountTo(at);
  asked = true;
}

void TFileLines::LeavePiece() {
  if (asked) {
    CountTo(pieces.NextStart());
  }
}

// The first break at or after the last place asked for (no break lies between the line's start
// and it), in the piece or, read ahead, after it; the file's end when there is none.
size_t TFileLines::LineEnd() {
  if (endOfLine == lineStart) {
    return lineEnd;
  }
  const std::string_view piece = pieces.Piece();
  size_t from = countedTo;
  size_t end = byte_scan::kNone;
  if (from < pieces.End()) {
    const size_t offset = from - pieces.Start();
    const size_t found = kernels.findLineBreak(piece.data() + offset, piece.size() - offset);
    if (found < piece.size() - offset) {
      end = from + found;
    }
    from = pieces.End();
  }
  if (end == byte_scan::kNone && pieces.AtEnd()) {
    end = pieces.End();
  }
  while (end == byte_scan::kNone) {
    const size_t got = pieces.ReadAt(from, Scratch(), ScratchSize);
    const size_t found = kernels.findLineBreak(Scratch(), got);
    end = found < got || got == 0 ? from + found : byte_scan::kNone;
    from += got;
  }
  endOfLine = lineStart;
  lineEnd = end;
  return end;
}

bool TFileLines::LineFitsInt() {
  return breaks < static_cast<size_t>(std::numeric_limits<int>::max()) &&
         LineEnd() - lineStart <= MaxTextLength;
}

std::string_view TFileLines::LineText() {
  const size_t end = LineEnd();
  if (lineStart >= pieces.Start() && end <= pieces.End()) {
    // The piece is followed by a NUL.
    textEndsWithNul = end == pieces.End();
    return pieces.Piece().substr(lineStart - pieces.Start(), end - lineStart);
  }
  textEndsWithNul = true;
  if (copyOfLine != lineStart) {
    lineCopy.resize(end - lineStart);
    size_t copied = 0;
    while (copied < lineCopy.size()) {
      const size_t got =
          pieces.ReadAt(lineStart + copied, lineCopy.data() + copied, lineCopy.size() - copied);
      if (got == 0) {
        break; // the file has shrunk since: its text ends here
      }
      copied += got;
    }
    lineCopy.resize(copied);
    copyOfLine = lineStart;
  }
  return lineCopy;
}
