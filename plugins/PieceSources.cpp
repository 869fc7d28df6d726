// The piece sources of the search loop: the file's pieces with lines counted in the file, and
// the text buffer's joined text. Entry points: TFilePieceSource, TBufferTextSource.
// Tests: tests/plugins/FileHitsTest.cpp
#include "plugins/PieceSources.h"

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
