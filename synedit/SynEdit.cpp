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

size_t TLineBreakScanner::NextOf(size_t& cached, char c, size_t from) {
  if (cached == kUnknown || (cached < from && cached < text.size())) {
    const void* hit =
        from < text.size() ? std::memchr(text.data() + from, c, text.size() - from) : nullptr;
    cached = hit == nullptr ? text.size()
                            : static_cast<size_t>(static_cast<const char*>(hit) - text.data());
  }
  return cached;
}

void TSynEditStringList::Clear() {
  text.clear();
  lineStarts.clear();
  crPending = false;
}

void TSynEditStringList::LoadFromFile(const std::string& fileName) {
  Clear();
  try {
    TSharedFileReader file(fileName);
    // Room for the joined text of a file of short lines with lone breaks, so that the text
    // rarely grows (and moves) while it is joined.
    text.reserve(file.SizeHint() + file.SizeHint() / 16);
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
    throw std::length_error("File too large to search: " + fileName);
  }
  lineStarts.push_back(static_cast<int>(text.size()));
}

// Appends the next bytes of the file, each break written as CR LF; the chars between breaks are
// copied as runs.
void TSynEditStringList::AppendJoined(std::string_view bytes, const std::string& fileName) {
  size_t from = 0;
  if (crPending) {
    crPending = false;
    if (bytes[0] == '\n') {
      from = 1; // the LF of a CR LF whose CR ended the last piece
    }
  }
  if (lineStarts.empty()) {
    AddLineStart(fileName); // the file has a first line once it has a byte
  }
  const char* data = bytes.data();
  TLineBreakScanner breaks(bytes);
  for (size_t at = breaks.Next(from); at < bytes.size(); at = breaks.Next(from)) {
    text.append(data + from, at - from);
    text.append("\r\n");
    AddLineStart(fileName);
    from = at + 1;
    if (data[at] == '\r') {
      if (from == bytes.size()) {
        crPending = true;
      } else if (data[from] == '\n') {
        ++from;
      }
    }
  }
  text.append(data + from, bytes.size() - from);
  if (text.size() > MaxTextLength) {
    Clear();
    throw std::length_error("File too large to search: " + fileName);
  }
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
  Clear();
  TSharedFileReader file(fileName);
  // The pieceBuffer keeps its size from file to file, so that it is not cleared again for each one;
  // only its first `held` bytes mean anything: the start of a line not yet whole, then what was
  // read after it.
  size_t held = 0;
  size_t total = 0;
  int firstLine = 0;
  for (bool atEnd = false; !atEnd;) {
    if (pieceBuffer.size() < held + pieceSize) {
      pieceBuffer.resize(held + pieceSize);
    }
    const size_t got = file.Read(pieceBuffer.data() + held, pieceBuffer.size() - held);
    atEnd = got == 0;
    held += got;
    total += got;
    if (total > MaxTextLength) {
      throw std::length_error("File too large to search: " + fileName);
    }
    const size_t whole = atEnd ? held : WholeLinesEnd(pieceBuffer.data(), held);
    if (whole == 0) {
      continue; // no line is whole yet: the next read adds to it
    }
    const std::string_view piece(pieceBuffer.data(), whole);
    onPiece(piece, firstLine);
    firstLine += static_cast<int>(CountLineBreaks(piece));
    std::memmove(pieceBuffer.data(), pieceBuffer.data() + whole, held - whole);
    held -= whole;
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

TSynEdit::TSynEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
}

void TSynEdit::EndUpdate() {
  if (updateCount > 0) {
    --updateCount;
  }
}
