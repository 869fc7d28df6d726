// The part of a hit's line that the host keeps and prints, cut around the hit.
// Entry points: TLineExcerpter::Excerpt, LineExcerpt. Covered by tests/host/LineExcerptTest.cpp.
#include "LineExcerpt.h"

#include <algorithm>
#include <cstdint>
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

// The chars of a line known from char From (from 0) up to char Length: Bytes[0] is char From.
struct TKnownLine {
  const char* Bytes;
  size_t From;
  size_t Length;

  char At(size_t index) const { return Bytes[index - From]; }
};

bool IsUtf8ContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A UTF-8 char is at most a lead byte and three continuation bytes.
constexpr int kMaxContinuationBytes = 3;

// Moves the cut edges of the window [start, end) onto the starts of UTF-8 chars, so that a cut
// never splits one and the terminal shows no broken char: the start forward, the end back, each
// by at most a char's continuation bytes, and never past the hit's first char. Text that is no
// UTF-8 loses at most three chars at a cut.
void KeepCharsWhole(const TKnownLine& line, size_t hitAt, size_t& start, size_t& end) {
  for (int step = 0; step < kMaxContinuationBytes && start > 0 && start < hitAt &&
                     IsUtf8ContinuationByte(line.At(start));
       ++step) {
    ++start;
  }
  for (int step = 0; step < kMaxContinuationBytes && end < line.Length && end > hitAt + 1 &&
                     end > start + 1 && IsUtf8ContinuationByte(line.At(end));
       ++step) {
    --end;
  }
}

// The excerpt of a line of which the chars up to line.Length are known: the whole line when
// Length is below NeededLength, else its first NeededLength chars.
std::string ExcerptOf(const TKnownLine& line, size_t hitAt, int32_t width) {
  // The hit may lie past the text (on a line break, or after a NUL that ends the text); the
  // window then holds the text's last chars.
  const auto kept = static_cast<size_t>(width);
  const size_t lead = kept / 3;
  size_t start = hitAt > lead ? hitAt - lead : 0;
  // Near the line's end the window moves left, so that it still holds `width` chars.
  start = std::max(std::min(start, line.Length > kept ? line.Length - kept : 0), line.From);
  size_t end = std::max(std::min(line.Length, start + kept), start);
  KeepCharsWhole(line, hitAt, start, end);
  std::string excerpt;
  if (start > 0) {
    excerpt += kCutMark;
  }
  excerpt.append(line.Bytes + (start - line.From), end - start);
  if (end < line.Length) {
    excerpt += kCutMark;
  }
  return excerpt;
}

// Whether the hit begins after the char that follows the text's end (a C string's NUL): the text
// was cut short by a NUL in the line. A hit right at the end is one on the line's break.
bool HitLiesPastText(const char* lineText, size_t measured, size_t hitAt) {
  return lineText != nullptr && measured < hitAt;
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
  return ExcerptOf({lineText, 0, strnlen(lineText, NeededLength(hitAt, width))}, hitAt, width);
}

std::string TLineExcerpter::Excerpt(const char* fileName, int32_t line, const char* lineText,
                                    int32_t column) {
  if (lineText == nullptr) {
    return {};
  }
  const size_t hitAt = HitIndex(column);
  if (width <= 0) {
    if (fileName != nullptr && HitLiesPastText(lineText, strnlen(lineText, hitAt), hitAt)) {
      if (const auto whole = fileLines.Read(fileName, line, 0, SIZE_MAX)) {
        return std::string(whole->Bytes);
      }
    }
    return lineText;
  }
  const size_t needed = NeededLength(hitAt, width);
  const size_t measured = Measure(fileName, line, lineText, column, needed);
  if (fileName != nullptr && HitLiesPastText(lineText, measured, hitAt)) {
    const size_t from = hitAt > static_cast<size_t>(width) ? hitAt - static_cast<size_t>(width) : 0;
    if (const auto stretch = fileLines.Read(fileName, line, from, needed)) {
      return ExcerptOf({stretch->Bytes.data(), stretch->From, stretch->LineLength}, hitAt, width);
    }
  }
  return ExcerptOf({lineText, 0, measured}, hitAt, width);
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
