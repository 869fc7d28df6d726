// The file in pieces of whole lines for the plain search, and the word-wise count of the line
// breaks in a piece. Entry points: ReadInPieces, CountLineBreaks.
// Tests: tests/plugins/FilePiecesTest.cpp
#include "plugins/Unit1FilePieces.h"

#include "system/OsServices.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

// Every index of the file, with the two break chars after its last line, must fit an int.
constexpr size_t MaxTextLength = static_cast<size_t>(std::numeric_limits<int>::max()) - 2;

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

// The bytes read and not yet handed on. Its storage is never cleared: only the first `held`
// bytes mean anything, the start of a line not yet whole, then what was read after it.
class TPieceBuffer {
public:
  char* Data() { return storage.get(); }
  // Makes room for `more` bytes after the `held` ones.
  void Reserve(size_t held, size_t more) {
    if (capacity >= held + more) {
      return;
    }
    // Doubling keeps the copies of a line that spans many reads linear in its length.
    const size_t grownCapacity = std::max(held + more, 2 * capacity);
    auto grown = std::make_unique_for_overwrite<char[]>(grownCapacity);
    if (held > 0) {
      std::memcpy(grown.get(), storage.get(), held);
    }
    storage = std::move(grown);
    capacity = grownCapacity;
  }
  size_t Capacity() const { return capacity; }

private:
  std::unique_ptr<char[]> storage;
  size_t capacity = 0;
};

} // namespace

size_t CountLineBreaks(std::string_view text) {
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

void ReadInPieces(const std::string& fileName, size_t pieceSize, const TPieceHandler& onPiece) {
  TSharedFileReader file(fileName);
  TPieceBuffer buffer;
  size_t held = 0;
  size_t total = 0;
  int firstLine = 0;
  for (bool atEnd = false; !atEnd;) {
    buffer.Reserve(held, pieceSize);
    const size_t got = file.Read(buffer.Data() + held, buffer.Capacity() - held);
    atEnd = got == 0;
    held += got;
    total += got;
    if (total > MaxTextLength) {
      throw std::length_error("File too large to search: " + fileName);
    }
    const size_t whole = atEnd ? held : WholeLinesEnd(buffer.Data(), held);
    if (whole == 0) {
      continue; // no line is whole yet: the next read adds to it
    }
    const std::string_view piece(buffer.Data(), whole);
    onPiece(piece, firstLine);
    firstLine += static_cast<int>(CountLineBreaks(piece));
    std::memmove(buffer.Data(), buffer.Data() + whole, held - whole);
    held -= whole;
  }
}
