// The host's look at a library file before the loader maps it: ELF program headers and PE
// section tables against the file's size. Entry point: ImageLayoutProblem. Covered by
// tests/host/LibraryFileCheckTest.cpp.
#include "LibraryFileCheck.h"

#include <array>
#include <string_view>

namespace quillbox {

namespace {

// Header fields are read from bytes, in the file's own byte order, so that the check needs no
// system header and reads either format on either platform.
uint64_t FieldOf(const unsigned char* bytes, size_t width, bool bigEndian) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    const size_t at = bigEndian ? i : width - 1 - i;
    value = (value << 8) | bytes[at];
  }
  return value;
}

// Reads one field at a place of the file; false when the file ends first.
bool ReadField(const TReadBytesAt& readAt, uint64_t offset, size_t width, bool bigEndian,
               uint64_t& value) {
  std::array<unsigned char, 8> bytes{};
  if (!readAt(offset, bytes.data(), width)) {
    return false;
  }
  value = FieldOf(bytes.data(), width, bigEndian);
  return true;
}

std::string PastTheEnd(const std::string& what, uint64_t begin, uint64_t length,
                       uint64_t fileSize) {
  return "the file is cut short: " + what + " of " + std::to_string(length) + " bytes at byte " +
         std::to_string(begin) + " reaches past the file's end at byte " + std::to_string(fileSize);
}

// Whether `length` bytes from `begin` lie inside the file, without overflow.
bool Inside(uint64_t begin, uint64_t length, uint64_t fileSize) {
  return begin <= fileSize && length <= fileSize - begin;
}

// The places of the fields of ELF headers, for files of 32 and 64 bits.
struct TElfLayout {
  uint64_t programHeaderOffset; // e_phoff
  size_t addressWidth;
  uint64_t programHeaderSizeAt; // e_phentsize; e_phnum follows it
  uint64_t segmentOffsetAt;     // p_offset in a program header
  uint64_t segmentFileSizeAt;   // p_filesz
};
constexpr TElfLayout kElf32{28, 4, 42, 4, 16};
constexpr TElfLayout kElf64{32, 8, 54, 8, 32};

std::string ElfLayoutProblem(const TReadBytesAt& readAt, uint64_t fileSize,
                             const unsigned char* ident) {
  const bool is64 = ident[4] == 2;
  const bool bigEndian = ident[5] == 2;
  if ((ident[4] != 1 && !is64) || (ident[5] != 1 && !bigEndian)) {
    return {};
  }
  const TElfLayout& layout = is64 ? kElf64 : kElf32;
  uint64_t tableOffset = 0;
  uint64_t entrySize = 0;
  uint64_t count = 0;
  if (!ReadField(readAt, layout.programHeaderOffset, layout.addressWidth, bigEndian, tableOffset) ||
      !ReadField(readAt, layout.programHeaderSizeAt, 2, bigEndian, entrySize) ||
      !ReadField(readAt, layout.programHeaderSizeAt + 2, 2, bigEndian, count)) {
    return {}; // a header cut short: the loader refuses it without mapping anything
  }
  if (!Inside(tableOffset, entrySize * count, fileSize)) {
    return PastTheEnd("its table of program headers", tableOffset, entrySize * count, fileSize);
  }
  for (uint64_t n = 0; n < count; ++n) {
    const uint64_t entry = tableOffset + n * entrySize;
    uint64_t offset = 0;
    uint64_t size = 0;
    if (!ReadField(readAt, entry + layout.segmentOffsetAt, layout.addressWidth, bigEndian,
                   offset) ||
        !ReadField(readAt, entry + layout.segmentFileSizeAt, layout.addressWidth, bigEndian,
                   size)) {
      return PastTheEnd("its program header " + std::to_string(n), entry, entrySize, fileSize);
    }
    if (size > 0 && !Inside(offset, size, fileSize)) {
      return PastTheEnd("its segment " + std::to_string(n), offset, size, fileSize);
    }
  }
  return {};
}

// A PE file: the DOS header names the place of the PE signature, after which come the COFF
// header and the optional header, then the section table.
constexpr uint64_t kPeOffsetAt = 0x3C;
constexpr uint64_t kCoffHeaderSize = 20;
constexpr uint64_t kSectionEntrySize = 40;

std::string PeLayoutProblem(const TReadBytesAt& readAt, uint64_t fileSize) {
  uint64_t peOffset = 0;
  std::array<char, 4> signature{};
  if (!ReadField(readAt, kPeOffsetAt, 4, false, peOffset) ||
      !readAt(peOffset, signature.data(), signature.size()) ||
      std::string_view(signature.data(), 4) != std::string_view("PE\0\0", 4)) {
    return {};
  }
  const uint64_t coff = peOffset + 4;
  uint64_t sectionCount = 0;
  uint64_t optionalHeaderSize = 0;
  if (!ReadField(readAt, coff + 2, 2, false, sectionCount) ||
      !ReadField(readAt, coff + 16, 2, false, optionalHeaderSize)) {
    return {};
  }
  const uint64_t table = coff + kCoffHeaderSize + optionalHeaderSize;
  if (!Inside(table, sectionCount * kSectionEntrySize, fileSize)) {
    return PastTheEnd("its section table", table, sectionCount * kSectionEntrySize, fileSize);
  }
  for (uint64_t n = 0; n < sectionCount; ++n) {
    const uint64_t entry = table + n * kSectionEntrySize;
    uint64_t size = 0;
    uint64_t offset = 0;
    ReadField(readAt, entry + 16, 4, false, size);
    ReadField(readAt, entry + 20, 4, false, offset);
    if (size > 0 && !Inside(offset, size, fileSize)) {
      return PastTheEnd("its section " + std::to_string(n), offset, size, fileSize);
    }
  }
  return {};
}

} // namespace

std::string ImageLayoutProblem(const TReadBytesAt& readAt, uint64_t fileSize) {
  std::array<unsigned char, 16> ident{};
  if (!readAt(0, ident.data(), ident.size())) {
    return {};
  }
  if (ident[0] == 0x7F && ident[1] == 'E' && ident[2] == 'L' && ident[3] == 'F') {
    return ElfLayoutProblem(readAt, fileSize, ident.data());
  }
  if (ident[0] == 'M' && ident[1] == 'Z') {
    return PeLayoutProblem(readAt, fileSize);
  }
  return {};
}

} // namespace quillbox
