// The editor control's line list: loading with the break rules, the joined text built once per
// file, and char index to column and line by binary search over the line starts.
// Entry points: TSynEditStringList::LoadFromFile, CharIndexToRowCol. Tests:
// tests/synedit/SynEditTest.cpp
#include "synedit/SynEdit.h"

#include "system/OsServices.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// Every index, with the two break chars after the last line, must fit an int.
constexpr size_t MaxTextLength = static_cast<size_t>(std::numeric_limits<int>::max()) - 2;

} // namespace

void TSynEditStringList::LoadFromFile(const std::string& fileName) {
  indexed = false;
  joinedInPlace = false;
  byteCount = 0;
  lineStarts.clear();
  byteLineStarts.clear();
  try {
    ReadSharedFile(fileName, buffer);
  } catch (...) {
    // A file that cannot be read leaves no lines, not a part of its bytes.
    buffer.clear();
    throw;
  }
  if (buffer.size() > MaxTextLength) {
    buffer.clear();
    throw std::length_error("File too large to search: " + fileName);
  }
  loadedFileName = fileName;
  byteCount = buffer.size();
}

// One pass over the breaks: the next CR and the next LF are each found with memchr, so every
// byte is looked at once per kind. A lone CR or LF becomes two chars in the joined text.
void TSynEditStringList::BuildIndex() const {
  const size_t size = buffer.size();
  indexed = true;
  loneBreaks = 0;
  if (size == 0) {
    return;
  }
  const char* data = buffer.data();
  const auto find = [&](char c, size_t from) {
    return from < size ? static_cast<const char*>(std::memchr(data + from, c, size - from))
                       : nullptr;
  };
  const char* nextCr = find('\r', 0);
  const char* nextLf = find('\n', 0);
  lineStarts.push_back(0);
  byteLineStarts.push_back(0);
  while (nextCr != nullptr || nextLf != nullptr) {
    const char* lineBreak = nextCr == nullptr   ? nextLf
                            : nextLf == nullptr ? nextCr
                                                : std::min(nextCr, nextLf);
    const size_t at = static_cast<size_t>(lineBreak - data);
    const bool crLf = *lineBreak == '\r' && at + 1 < size && data[at + 1] == '\n';
    loneBreaks += crLf ? 0 : 1;
    const size_t next = at + (crLf ? 2 : 1);
    if (next + loneBreaks > MaxTextLength) {
      lineStarts.clear();
      byteLineStarts.clear();
      throw std::length_error("File too large to search: " + loadedFileName);
    }
    lineStarts.push_back(static_cast<int>(next + loneBreaks));
    byteLineStarts.push_back(static_cast<int>(next));
    if (nextCr != nullptr && nextCr < data + next) {
      nextCr = find('\r', next);
    }
    if (nextLf != nullptr && nextLf < data + next) {
      nextLf = find('\n', next);
    }
  }
}

int TSynEditStringList::Count() const {
  EnsureIndexed();
  return static_cast<int>(lineStarts.size());
}

const std::string& TSynEditStringList::Text() {
  EnsureIndexed();
  if (loneBreaks > 0 && !joinedInPlace) {
    JoinInPlace();
  }
  return buffer;
}

// Moves each line to its place in the joined text, last line first, so that no line is
// overwritten before it has moved (every line moves up, by the lone breaks before it).
void TSynEditStringList::JoinInPlace() {
  const size_t joinedSize = JoinedSize();
  buffer.resize(joinedSize);
  char* data = buffer.data();
  const int lines = static_cast<int>(lineStarts.size());
  size_t end = joinedSize; // where the line being moved ends in the joined text
  for (int k = lines - 1; k >= 0; --k) {
    const auto start = static_cast<size_t>(lineStarts[k]);
    std::memmove(data + start, data + byteLineStarts[k], end - start);
    if (k + 1 < lines) {
      data[end] = '\r';
      data[end + 1] = '\n';
    }
    end = start - 2;
  }
  joinedInPlace = true;
}

int TSynEditStringList::LineLength(int index) const {
  const int end = index + 1 < Count() ? lineStarts[index + 1] - 2 : static_cast<int>(JoinedSize());
  return end - lineStarts[index];
}

std::string_view TSynEditStringList::Strings(int index) const {
  if (index < 0 || index >= Count()) {
    return {};
  }
  const int start = joinedInPlace ? lineStarts[index] : byteLineStarts[index];
  return std::string_view(buffer).substr(static_cast<size_t>(start),
                                         static_cast<size_t>(LineLength(index)));
}

TBufferCoord TSynEditStringList::ByteIndexToRowCol(int index) const {
  EnsureIndexed();
  const auto next = std::upper_bound(byteLineStarts.begin(), byteLineStarts.end(), index);
  const auto line = static_cast<int>(next - byteLineStarts.begin()) - 1;
  if (line < 0) {
    return CharIndexToRowCol(index);
  }
  return CharIndexToRowCol(lineStarts[line] + (index - byteLineStarts[line]));
}

// Line k holds index i when i lies before the start of line k + 1 (for the last line: before
// the text's end plus the two break chars that would follow it), and no earlier line does.
TBufferCoord TSynEditStringList::CharIndexToRowCol(int index) const {
  EnsureIndexed();
  const auto next = std::upper_bound(lineStarts.begin(), lineStarts.end(), index);
  const int line = static_cast<int>(next - lineStarts.begin()) - 1;
  if (line < 0) {
    // Before the first line's start (only a negative index): still the first line.
    return Count() == 0 ? TBufferCoord{1, 1} : TBufferCoord{index + 1, 1};
  }
  if (line == Count() - 1 && static_cast<size_t>(index) >= JoinedSize() + 2) {
    return TBufferCoord{1, Count() + 1};
  }
  return TBufferCoord{index - lineStarts[line] + 1, line + 1};
}

TSynEdit::TSynEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
}

void TSynEdit::EndUpdate() {
  if (updateCount > 0) {
    --updateCount;
  }
}
