// The piece sources of the search loop: the file's pieces with lines counted in the file, and
// the text buffer's joined text. Entry points: TFilePieceSource, TBufferTextSource.
// Tests: tests/plugins/FileHitsTest.cpp
#include "plugins/Unit1PieceSources.h"

// A line too long for the host's ints is not read: its text would only be thrown away.
TLineOfPlace TFilePieceSource::LineOf(size_t place) {
  lines.MoveTo(place);
  if (!lines.LineFitsInt())
    return {lines.Line(), lines.LineStart(), {}, false, false};
  const std::string_view text = lines.LineText();
  return {lines.Line(), lines.LineStart(), text, lines.LineTextEndsWithNul(), true};
}

TBufferTextSource::TBufferTextSource(TSynEditStringList& lines, const std::string& fileName)
    : lines(lines) {
  lines.LoadFromFile(fileName);
}

bool TBufferTextSource::Next() {
  const bool first = !given;
  given = true;
  return first;
}

// The buffer's index-to-position rule gives the column and the line; the line's start follows
// from the column, also for the index past the last line (column 1 of the line after it, whose
// text is empty).
TLineOfPlace TBufferTextSource::LineOf(size_t place) const {
  const TBufferCoord coord = lines.CharIndexToRowCol(static_cast<int>(place));
  return {static_cast<size_t>(coord.Line - 1), place - static_cast<size_t>(coord.Char - 1),
          lines.Strings(coord.Line - 1), false, true};
}
