// The part of a hit's line that the host keeps and prints, cut around the hit.
// Entry points: TLineExcerpter::Excerpt, LineExcerpt. Covered by tests/host/LineExcerptTest.cpp.
#include "LineExcerpt.h"

#include <algorithm>
#include <cstring>

namespace quillbox {

namespace {

// The index of the hit's first char in the line, from 0.
size_t HitIndex(int32_t column) {
  return column > 1 ? static_cast<size_t>(column) - 1 : 0;
}

// How far the text must be known for the excerpt of a hit at hitAt: one char past the widest
// window, so that a cut at the window's end is seen.
size_t NeededLength(size_t hitAt, int32_t width) {
  return hitAt + static_cast<size_t>(width) + 1;
}

// The excerpt of a text of which `measured` chars are known: all of it when measured is below
// NeededLength, else its first NeededLength chars.
std::string ExcerptOf(const char* text, size_t measured, size_t hitAt, int32_t width) {
  // The hit may lie past the text (on a line break, or after a NUL that ends the text); the
  // window then holds the text's last chars.
  const auto kept = static_cast<size_t>(width);
  const size_t lead = kept / 3;
  size_t start = hitAt > lead ? hitAt - lead : 0;
  // Near the line's end the window moves left, so that it still holds `width` chars.
  start = std::min(start, measured > kept ? measured - kept : 0);
  const size_t end = std::min(measured, start + kept);
  std::string excerpt;
  if (start > 0) {
    excerpt += kCutMark;
  }
  excerpt.append(text + start, end - start);
  if (end < measured) {
    excerpt += kCutMark;
  }
  return excerpt;
}

} // namespace

std::string LineExcerpt(const char* lineText, int32_t column, int32_t width) {
  if (lineText == nullptr) {
    return {};
  }
  if (width <= 0) {
    return lineText;
  }
  const size_t hitAt = HitIndex(column);
  return ExcerptOf(lineText, strnlen(lineText, NeededLength(hitAt, width)), hitAt, width);
}

std::string TLineExcerpter::Excerpt(const char* fileName, int32_t line, const char* lineText,
                                    int32_t column) {
  if (lineText == nullptr || width <= 0) {
    return LineExcerpt(lineText, column, width);
  }
  const size_t hitAt = HitIndex(column);
  const size_t needed = NeededLength(hitAt, width);
  return ExcerptOf(lineText, Measure(fileName, line, lineText, column, needed), hitAt, width);
}

size_t TLineExcerpter::Measure(const char* fileName, int32_t line, const char* lineText,
                               int32_t column, size_t upTo) {
  const char* file = fileName == nullptr ? "" : fileName;
  const bool sameText =
      lineText == lastText && line == lastLine && column > lastColumn && lastFile == file;
  lastColumn = column;
  if (!sameText) {
    lastText = lineText;
    lastLine = line;
    lastFile = file;
    known = 0;
    endKnown = false;
  }
  if (!endKnown && known < upTo) {
    known += strnlen(lineText + known, upTo - known);
    endKnown = known < upTo;
  }
  return std::min(known, upTo);
}

} // namespace quillbox
