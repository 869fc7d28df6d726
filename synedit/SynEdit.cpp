// The editor control's line list: loading with the break rules, the joined text built once per
// file, and char index to column and line by binary search over the line starts.
// Entry points: TSynEditStringList::LoadFromFile, CharIndexToRowCol. Tests:
// tests/synedit/SynEditTest.cpp
#include "synedit/SynEdit.h"

#include "system/OsServices.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Every index, with the two break chars after the last line, must fit an int.
constexpr size_t MaxTextLength = static_cast<size_t>(std::numeric_limits<int>::max()) - 2;

} // namespace

void TSynEditStringList::LoadFromFile(const std::string& fileName) {
  const std::string bytes = ReadSharedFile(fileName);
  text.clear();
  lineStarts.clear();
  if (bytes.empty()) {
    return;
  }
  // Joining the lines with CR LF is the same as writing every break of the file as CR LF: a break
  // at the very end stands for the empty last line after it.
  text.reserve(bytes.size());
  lineStarts.push_back(0);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      text.push_back(c);
      continue;
    }
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
    }
    text.append("\r\n");
    lineStarts.push_back(static_cast<int>(text.size()));
  }
  if (text.size() > MaxTextLength) {
    text.clear();
    lineStarts.clear();
    throw std::length_error("File too large to search: " + fileName);
  }
}

std::string_view TSynEditStringList::Strings(int index) const {
  if (index < 0 || index >= Count()) {
    return {};
  }
  const size_t start = static_cast<size_t>(lineStarts[index]);
  const size_t end =
      index + 1 < Count() ? static_cast<size_t>(lineStarts[index + 1]) - 2 : text.size();
  return std::string_view(text).substr(start, end - start);
}

// Line k holds index i when i lies before the start of line k + 1 (for the last line: before
// the text's end plus the two break chars that would follow it), and no earlier line does.
TBufferCoord TSynEditStringList::CharIndexToRowCol(int index) const {
  const auto next = std::upper_bound(lineStarts.begin(), lineStarts.end(), index);
  const int line = static_cast<int>(next - lineStarts.begin()) - 1;
  if (line < 0) {
    // Before the first line's start (only a negative index): still the first line.
    return Count() == 0 ? TBufferCoord{1, 1} : TBufferCoord{index + 1, 1};
  }
  if (line == Count() - 1 && static_cast<size_t>(index) >= text.size() + 2) {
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
