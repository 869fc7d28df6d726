// The editor control's line list: loading with the break rules, the joined text built once per
// file, and char index to column and line by binary search over the line starts.
// Entry points: TSynEditStringList::LoadFromFile, CharIndexToRowCol. Tests:
// tests/synedit/SynEditTest.cpp
#include "synedit/SynEdit.h"

#include "system/OsServices.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// Every index, with the two break chars after the last line, must fit an int.
constexpr size_t MaxTextLength = static_cast<size_t>(std::numeric_limits<int>::max()) - 2;

} // namespace

void TSynEditStringList::LoadFromFile(const std::string& fileName) {
  loadedInPieces = false;
  indexed = false;
  joinedInPlace = false;
  byteCount = 0;
  lineStarts.clear();
  byteLineStarts.clear();
  try {
    // One byte past the largest text is enough to tell that a file is too large.
    ReadSharedFile(fileName, buffer, MaxTextLength + 1);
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

namespace {

// Where the whole lines of the first `held` bytes end: just after the last break, except that a
// CR in the very last byte may be the first half of a CR LF still to come.
size_t WholeLinesEnd(const char* data, size_t held) {
  const auto* lf = static_cast<const char*>(memrchr(data, '\n', held));
  const size_t searchCr = held > 0 && data[held - 1] == '\r' ? held - 1 : held;
  const auto* cr = static_cast<const char*>(memrchr(data, '\r', searchCr));
  const char* last = std::max(
      lf, cr, [](const char* a, const char* b) { return a == nullptr || (b != nullptr && a < b); });
  return last == nullptr ? 0 : static_cast<size_t>(last - data) + 1;
}

// How often the byte c occurs in the text, 8 bytes at a time. For a word w, x = w ^ (c in every
// byte) has a zero byte exactly where c stands; ((x & 0x7F..) + 0x7F..) | x sets the high bit of
// every non-zero byte and of no zero byte, with no carry between bytes. The found bytes' bits
// are added up per byte (at most 255 words at a time, so no byte overflows), then summed in
// 16-bit lanes.
size_t CountByte(std::string_view text, char c) {
  constexpr uint64_t ones = 0x0101010101010101ULL;
  constexpr uint64_t lows = 0x7F7F7F7F7F7F7F7FULL;
  const uint64_t pattern = ones * static_cast<unsigned char>(c);
  size_t count = 0;
  size_t at = 0;
  while (text.size() - at >= 8) {
    uint64_t perByte = 0;
    for (int words = 0; words < 255 && text.size() - at >= 8; ++words, at += 8) {
      uint64_t word;
      std::memcpy(&word, text.data() + at, sizeof word);
      const uint64_t x = word ^ pattern;
      perByte += (~(((x & lows) + lows) | x) >> 7) & ones;
    }
    // Pairs of bytes into 16-bit lanes (each at most 510), then the four lanes summed.
    constexpr uint64_t evenBytes = 0x00FF00FF00FF00FFULL;
    const uint64_t lanes = (perByte & evenBytes) + ((perByte >> 8) & evenBytes);
    count += static_cast<size_t>((lanes * 0x0001000100010001ULL) >> 48);
  }
  for (; at < text.size(); ++at) {
    count += text[at] == c ? 1 : 0;
  }
  return count;
}

} // namespace

size_t TSynEditStringList::CountLineBreaks(std::string_view text) {
  // Most texts have no CR at all, which memchr tells much faster than a count.
  const size_t lf = CountByte(text, '\n');
  if (std::memchr(text.data(), '\r', text.size()) == nullptr) {
    return lf;
  }
  const size_t cr = CountByte(text, '\r');
  size_t crLf = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    crLf += text[i] == '\r' && text[i + 1] == '\n' ? 1 : 0;
  }
  return lf + cr - crLf;
}

void TSynEditStringList::LoadInPieces(const std::string& fileName, size_t pieceSize,
                                      const TPieceHandler& onPiece) {
  loadedInPieces = true;
  indexed = true;
  joinedInPlace = false;
  byteCount = 0;
  lineStarts.clear();
  byteLineStarts.clear();
  loneBreaks = 0;
  TSharedFileReader file(fileName);
  // The buffer keeps its size from file to file, so that it is not cleared again for each one;
  // only its first `held` bytes mean anything: the start of a line not yet whole, then what was
  // read after it.
  size_t held = 0;
  size_t total = 0;
  int firstLine = 0;
  for (bool atEnd = false; !atEnd;) {
    if (buffer.size() < held + pieceSize) {
      buffer.resize(held + pieceSize);
    }
    const size_t got = file.Read(buffer.data() + held, buffer.size() - held);
    atEnd = got == 0;
    held += got;
    total += got;
    if (total > MaxTextLength) {
      throw std::length_error("File too large to search: " + fileName);
    }
    const size_t whole = atEnd ? held : WholeLinesEnd(buffer.data(), held);
    if (whole == 0) {
      continue; // no line is whole yet: the next read adds to it
    }
    const std::string_view piece(buffer.data(), whole);
    onPiece(piece, firstLine);
    firstLine += static_cast<int>(CountLineBreaks(piece));
    std::memmove(buffer.data(), buffer.data() + whole, held - whole);
    held -= whole;
  }
}

const std::string& TSynEditStringList::Text() {
  static const std::string noText;
  if (loadedInPieces) {
    return noText;
  }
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
