// The joined text made piece by piece from the file's bytes, the text before the kept line let go
// a whole piece at a time, and the line of a place counted on request.
// Entry point: TJoinedPieces. Tests: tests/plugins/JoinedPiecesTest.cpp
#include "plugins/JoinedPieces.h"

#include "plugins/ByteScan/ScanKernels.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Every place of the joined text, with the two break chars after the last line, must fit an int,
// as in the text buffer.
constexpr size_t MaxTextLength = static_cast<size_t>(std::numeric_limits<int>::max()) - 2;

// The LFs of a stretch of the joined text, where every LF follows a CR: the breaks that the
// vectorised count finds (each CR, and an LF at the stretch's start, whose CR lies before it),
// less a CR at the end, whose LF lies after it.
size_t LineFeedsIn(std::string_view text) {
  if (text.empty())
    return 0;
  return byte_scan::Kernels().countLineBreaks(text.data(), text.size(), false) -
         (text.back() == '\r' ? 1 : 0);
}

} // namespace

TJoinedPieces::TJoinedPieces(const std::string& fileName, size_t pieceSize)
    : fileName(fileName), file(fileName), pieceSize(std::max<size_t>(pieceSize, 1)) {
  // The joined text is at least as long as the file.
  if (file.SizeAtOpening() > MaxTextLength)
    throw EFileTooLarge(fileName);
  buffer.reserve(2 * this->pieceSize + 1);
}

// The end is known from the size the file had when it was opened, or from a read that gives no
// more bytes (a file that has shrunk since): the held text then comes once more, as the last.
bool TJoinedPieces::Next() {
  if (atEnd)
    return false;
  LetGoBeforeKeptLine();
  readBuffer.resize(pieceSize);
  const size_t got = file.Read(readBuffer.data(), pieceSize);
  if (got > 0) {
    pieces.push_back({End(), filePlace});
    filePlace += got;
    Append(std::string_view(readBuffer.data(), got));
  }
  atEnd = got == 0 || filePlace >= file.SizeAtOpening();
  return true;
}

// Each break, whatever its kind, becomes CR LF; a CR that ends the bytes is written at once, and
// an LF that begins the next ones is its second half (TLineSplitter).
// The joined text is at most twice the bytes (every byte a lone break): the room is made once and
// written through a pointer, as a run per line costs more in appends than in copying.
void TJoinedPieces::Append(std::string_view bytes) {
  const size_t before = buffer.size();
  buffer.resize(before + 2 * bytes.size());
  char* to = buffer.data() + before;
  splitter.Feed(
      bytes,
      [&](std::string_view chars) {
        std::memcpy(to, chars.data(), chars.size());
        to += chars.size();
      },
      [&] {
        to[0] = '\r';
        to[1] = '\n';
        to += 2;
      });
  buffer.resize(static_cast<size_t>(to - buffer.data()));
  if (End() > MaxTextLength)
    throw EFileTooLarge(fileName);
}

void TJoinedPieces::KeepFrom(size_t place) {
  keepFrom = std::max(keepFrom, std::min(place, End()));
}

// The kept line starts after the last LF before the kept place, or at `start` when none is held
// there (`start` then begins that line, by the class invariant).
size_t TJoinedPieces::LineStartOf(size_t place) const {
  const size_t offset = place - start;
  const void* lastLf = offset == 0 ? nullptr : memrchr(buffer.data(), '\n', offset);
  return lastLf == nullptr
             ? start
             : static_cast<size_t>(static_cast<const char*>(lastLf) - buffer.data()) + start + 1;
}

// The pieces that lie wholly before the kept line go; their breaks are counted first, once a
// line has been asked for.
void TJoinedPieces::LetGoBeforeKeptLine() {
  const size_t keptLine = LineStartOf(std::max(keepFrom, start));
  size_t dropTo = start;
  while (pieces.size() > 1 && pieces[1].joined <= keptLine) {
    pieces.pop_front();
    dropTo = pieces.front().joined;
  }
  if (dropTo == start)
    return;
  const size_t dropped = dropTo - start;
  if (counting)
    breaksBeforeStart += LineFeedsIn(std::string_view(buffer).substr(0, dropped));
  buffer.erase(0, dropped);
  start = dropTo;
}

// The breaks of the file before place fileEnd, read again from the file: the count of the
// pieces let go before the first line was asked for.
size_t TJoinedPieces::BreaksInFileBefore(size_t fileEnd) {
  std::string scratch(std::min(pieceSize, fileEnd), '\0');
  size_t found = 0;
  bool afterCr = false;
  for (size_t at = 0; at < fileEnd;) {
    const size_t got = file.ReadAt(at, scratch.data(), std::min(scratch.size(), fileEnd - at));
    if (got == 0)
      break;
    found += byte_scan::Kernels().countLineBreaks(scratch.data(), got, afterCr);
    afterCr = scratch[got - 1] == '\r';
    at += got;
  }
  return found;
}

TLineOfPlace TJoinedPieces::LineOf(size_t place) {
  if (!counting) {
    counting = true;
    breaksBeforeStart = BreaksInFileBefore(pieces.empty() ? 0 : pieces.front().file);
    countedTo = start;
    breaks = breaksBeforeStart;
    lineStart = start;
  }
  if (countedTo < start) {
    countedTo = start;
    breaks = breaksBeforeStart;
    lineStart = start;
  }
  const std::string_view passed =
      std::string_view(buffer).substr(countedTo - start, place - countedTo);
  const size_t found = LineFeedsIn(passed);
  if (found > 0) {
    breaks += found;
    lineStart = LineStartOf(place);
  }
  countedTo = place;
  const std::string_view text = LineTextFrom(lineStart);
  const bool endsWithNul = text.data() == lineCopy.data() || lineStart + text.size() == End();
  return {breaks, lineStart, text, endsWithNul, breaks < std::numeric_limits<int>::max()};
}

// The line runs to the next CR of the joined text (every break there is a CR LF). Past the held
// text it goes on in the file's unread bytes, which hold it as they stand, up to their first break.
std::string_view TJoinedPieces::LineTextFrom(size_t from) {
  const std::string_view held = std::string_view(buffer).substr(from - start);
  const size_t cr = held.find('\r');
  if (cr != held.npos || atEnd)
    return held.substr(0, cr);
  lineCopy.assign(held);
  for (size_t at = filePlace;;) {
    readBuffer.resize(pieceSize);
    const size_t got = file.ReadAt(at, readBuffer.data(), pieceSize);
    const size_t end = byte_scan::Kernels().findLineBreak(readBuffer.data(), got);
    lineCopy.append(readBuffer.data(), end);
    if (end < got || got == 0)
      break;
    at += got;
  }
  return lineCopy;
}
