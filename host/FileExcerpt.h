// The part of a file that the viewer shows for a hit: whole lines around the hit's line, a budget
// of bytes long, found without reading the file into memory (the lines before it are counted by
// a vectorised scan) and read with one seek. Entry points: ReadFileExcerpt, PlaceExcerpt,
// TLineStartFinder. Covered by tests/host/FileExcerptTest.cpp.
#pragma once

#include "HostView.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillbox {

// Finds where a line (from 0) begins in a file read from its start in pieces, by the plug-in's
// line-break rule: CR LF, a lone CR and a lone LF end one line each, and a break at the file's
// end is followed by one more, empty, line. A piece is counted at once; only the piece that holds
// the line's start is looked into.
class TLineStartFinder {
public:
  explicit TLineStartFinder(int32_t line);
  // Reads the next piece; true once the start is known (then the rest of the file is not needed).
  bool Feed(std::string_view piece);
  // Says that the file has ended; true when the start is known.
  bool Finish();
  // The file place of the line's first byte, once known.
  std::optional<uint64_t> Start() const { return start; }

private:
  // Breaks still to pass before the line begins.
  int32_t breaksLeft;
  // The file place of the next piece's first byte.
  uint64_t at = 0;
  bool afterCr = false;
  // The last break to pass was a CR at the end of a piece: the line begins after it, or after
  // the LF that may begin the next piece.
  bool lastBreakPending = false;
  std::optional<uint64_t> start;
};

// Where a hit lies in its file: its line (from 0), the place of that line's first byte, and the
// hit's column (from 1) and length, counted as the plug-in counts them, every line break as the
// two chars CR LF.
struct THitPlace {
  int32_t Line = 0;
  uint64_t LineStart = 0;
  int32_t Column = 1;
  int32_t Length = 0;
};

// The bytes [Begin, End) of the file that the viewer shows. FirstLine is the line (from 0) that
// Begin lies in and FirstColumn the count of that line's chars before Begin (0 when the excerpt
// begins at a line's start); LastLine is the line that End lies in, and LastLineCut says that
// it goes on past End. ReachesFileEnd: End is the file's end.
struct TExcerptPlace {
  uint64_t Begin = 0;
  uint64_t End = 0;
  int32_t FirstLine = 0;
  size_t FirstColumn = 0;
  int32_t LastLine = 0;
  bool LastLineCut = false;
  bool ReachesFileEnd = false;

  bool Whole() const { return Begin == 0 && ReachesFileEnd; }
};

// How much an excerpt holds: about Bytes bytes of the file around the hit, half before it and
// half after; and of the hit's own line at most LineBytes / 2 bytes before the hit and as many
// after it (a text box draws a line only so wide). LineBytes is at most Bytes.
struct TExcerptBudget {
  size_t Bytes = 0;
  size_t LineBytes = 0;
};

// The bytes of the file to have at hand for PlaceExcerpt: [First, Last), cut to the file's end.
struct TByteRange {
  uint64_t First = 0;
  uint64_t Last = 0;
};
TByteRange ExcerptReadRange(const THitPlace& hit, const TExcerptBudget& budget);

// The excerpt for a hit, from `bytes`, the file's bytes from place `bytesBegin` on, which hold at
// least ExcerptReadRange(hit, budget) and reach the file's end when `reachesFileEnd`: the whole
// lines within the budget's bytes around the hit (more after a long hit), or, where the hit's
// line goes on further than the budget's LineBytes allow, that line cut there.
TExcerptPlace PlaceExcerpt(std::string_view bytes, uint64_t bytesBegin, bool reachesFileEnd,
                           const THitPlace& hit, const TExcerptBudget& budget);

struct TFileExcerpt {
  TExcerptPlace Place;
  std::string Bytes;
};

// The excerpt of the file for the hit, read from the file (an EHostError when it cannot be read,
// or has no such line any more).
TFileExcerpt ReadFileExcerpt(const std::string& fileName, const TSearchResult& result,
                             const TExcerptBudget& budget);

// The hit with its line and column counted from the excerpt's start, as in the excerpt's text.
TSearchResult ResultInExcerpt(const TSearchResult& result, const TExcerptPlace& place);

// Whether the excerpt shows the hit with at least `marginLines` lines of the file before and
// after its line, or all there are (at the file's start or end).
bool ExcerptShowsHit(const TExcerptPlace& place, const TSearchResult& result, int32_t marginLines);

// The viewer's caption: the file, the hit's line (from 1), and, for a part of the file, which
// lines it shows.
std::string ExcerptCaption(const std::string& fileName, const TSearchResult& result,
                           const TExcerptPlace& place);

} // namespace quillbox
