// The editor control's line list: loading with the break rules, the joined text built once per
// file, and char index to column and line by binary search over the line starts.
// Entry points: TSynEditStringList::LoadFromFile, CharIndexToRowCol. Tests:
// tests/synedit/SynEditTest.cpp
#include "synedit/SynEdit.h"

#include "system/OsServices.h"

#include <algorithm>
#include <limits>

namespace {

// Every index, with the two break chars after the last line, must fit an int.
constexpr size_t MaxTextLength = static_cast<size_t>(std::numeric_limits<int>::max()) - 2;

} // namespace

void TSynEditStringList::Clear() {
  text.clear();
  lineStarts.clear();
  breaks = TLineSplitter();
}

void TSynEditStringList::LoadFromFile(const std::string& fileName) {
  Clear();
  try {
    TSharedFileReader file(fileName);
    // The joined text is at least as long as the file (a break of one char becomes two): a file
    // too large for it is refused before a byte of it is read.
    if (file.SizeAtOpening() > MaxTextLength) {
      throw EFileTooLarge(fileName);
    }
    // Room for the joined text of a file of short lines with lone breaks, so that the text
    // rarely grows (and moves) while it is joined.
    text.reserve(file.SizeAtOpening() + file.SizeAtOpening() / 16);
    if (pieceBuffer.size() < kPieceSize) {
      pieceBuffer.resize(kPieceSize);
    }
    for (;;) {
      const size_t got = file.Read(pieceBuffer.data(), kPieceSize);
      if (got == 0) {
        break;
      }
      AppendJoined(std::string_view(pieceBuffer.data(), got), fileName);
    }
  } catch (...) {
    // A file that cannot be read leaves no lines, not a part of them.
    Clear();
    throw;
  }
}

void TSynEditStringList::AddLineStart(const std::string& fileName) {
  if (text.size() > MaxTextLength) {
    Clear();
    throw EFileTooLarge(fileName);
  }
  lineStarts.push_back(static_cast<int>(text.size()));
}

// Appends the next bytes of the file, each break written as CR LF; the chars between breaks are
// copied as runs.
void TSynEditStringList::AppendJoined(std::string_view bytes, const std::string& fileName) {
  if (lineStarts.empty()) {
    AddLineStart(fileName); // the file has a first line once it has a byte
  }
  breaks.Feed(
      bytes, [&](std::string_view chars) { text.append(chars); },
      [&] {
        text.append("\r\n");
        AddLineStart(fileName);
      });
  if (text.size() > MaxTextLength) {
    Clear();
    throw EFileTooLarge(fileName);
  }
}

std::string_view TSynEditStringList::Strings(int index) const {
  if (index < 0 || index >= Count()) {
    return {};
  }
  const auto start = static_cast<size_t>(lineStarts[index]);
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

// A hit lies mostly on the line of the one before or on a line soon after it: only the lines
// from the hint on are searched then. Any index outside them takes the rule above.
TBufferCoord TSynEditStringList::CharIndexToRowCol(int index, int& lineHint) const {
  if (lineHint < 0 || lineHint >= Count() || index < lineStarts[lineHint] ||
      static_cast<size_t>(index) >= text.size() + 2) {
    const TBufferCoord coord = CharIndexToRowCol(index);
    lineHint = std::clamp(coord.Line - 1, 0, std::max(Count() - 1, 0));
    return coord;
  }
  auto next = lineStarts.begin() + lineHint + 1;
  if (next != lineStarts.end() && *next <= index) {
    next = std::upper_bound(next, lineStarts.end(), index);
  }
  lineHint = static_cast<int>(next - lineStarts.begin()) - 1;
  return TBufferCoord{index - lineStarts[lineHint] + 1, lineHint + 1};
}

TSynEdit::TSynEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
}

void TSynEdit::EndUpdate() {
  if (updateCount > 0) {
    --updateCount;
  }
}
