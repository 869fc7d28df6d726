// Tests of the host's look at a library file before loading it (host/LibraryFileCheck.cpp), on
// small ELF and PE images made here: each is laid out whole, then cut or given a header that
// points past its end.
#include "LibraryFileCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quillbox {
namespace {

void Put(std::string& image, size_t at, uint64_t value, size_t width, bool bigEndian = false) {
  if (image.size() < at + width) {
    image.resize(at + width, '\0');
  }
  for (size_t i = 0; i < width; ++i) {
    const size_t place = bigEndian ? at + width - 1 - i : at + i;
    image[place] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

// An ELF file with two segments of 0x100 bytes at 0x200 and 0x300 (the second ends the file),
// its program headers at 0x40, and a third segment that takes no bytes of the file.
std::string ElfImage(bool is64, bool bigEndian = false) {
  std::string image(0x400, '\0');
  image.replace(0, 4,
                "\x7f"
                "ELF");
  image[4] = is64 ? 2 : 1;
  image[5] = bigEndian ? 2 : 1;
  const size_t width = is64 ? 8 : 4;
  const size_t entrySize = is64 ? 56 : 32;
  Put(image, is64 ? 32 : 28, 0x40, width, bigEndian);  // e_phoff
  Put(image, is64 ? 54 : 42, entrySize, 2, bigEndian); // e_phentsize
  Put(image, is64 ? 56 : 44, 3, 2, bigEndian);         // e_phnum
  const uint64_t segments[3][2] = {{0x200, 0x100}, {0x300, 0x100}, {0x5000, 0}};
  for (size_t n = 0; n < 3; ++n) {
    const size_t entry = 0x40 + n * entrySize;
    Put(image, entry, 1, 4, bigEndian);                                     // p_type: PT_LOAD
    Put(image, entry + (is64 ? 8 : 4), segments[n][0], width, bigEndian);   // p_offset
    Put(image, entry + (is64 ? 32 : 16), segments[n][1], width, bigEndian); // p_filesz
  }
  return image;
}

// A PE file with its signature at 0x80, an optional header of 0xF0 bytes and two sections of
// 0x200 bytes at 0x400 and 0x600 (the second ends the file), and one section without bytes.
std::string PeImage() {
  std::string image(0x800, '\0');
  image.replace(0, 2, "MZ");
  Put(image, 0x3C, 0x80, 4);
  image.replace(0x80, 4, std::string("PE\0\0", 4));
  Put(image, 0x84 + 2, 3, 2);     // NumberOfSections
  Put(image, 0x84 + 16, 0xF0, 2); // SizeOfOptionalHeader
  const size_t table = 0x84 + 20 + 0xF0;
  const uint64_t sections[3][2] = {{0x400, 0x200}, {0x600, 0x200}, {0x9000, 0}};
  for (size_t n = 0; n < 3; ++n) {
    image.replace(table + n * 40, 5, ".sect");
    Put(image, table + n * 40 + 16, sections[n][1], 4); // SizeOfRawData
    Put(image, table + n * 40 + 20, sections[n][0], 4); // PointerToRawData
  }
  return image;
}

std::string ProblemOf(const std::string& image) {
  return ImageLayoutProblem(
      [&image](uint64_t offset, void* into, size_t size) {
        if (offset > image.size() || size > image.size() - offset) {
          return false;
        }
        std::memcpy(into, image.data() + offset, size);
        return true;
      },
      image.size());
}

TEST(ImageLayoutProblem, PassesWholeImagesAndFilesOfOtherKinds) {
  for (const std::string& image :
       {ElfImage(true), ElfImage(false), ElfImage(true, true), ElfImage(false, true), PeImage(),
        std::string("not a library"), std::string(),
        std::string("\x7f"
                    "EL")}) {
    EXPECT_EQ(ProblemOf(image), "") << testing::PrintToString(image.substr(0, 8));
  }
}

TEST(ImageLayoutProblem, NamesWhatReachesPastTheEndOfACutImage) {
  const struct {
    std::string Image;
    size_t CutTo;
    std::string Problem;
  } cases[] = {
      {ElfImage(true), 0x3FF,
       "its segment 1 of 256 bytes at byte 768 reaches past the file's end at byte 1023"},
      {ElfImage(false), 0x2FF,
       "its segment 0 of 256 bytes at byte 512 reaches past the file's end at byte 767"},
      {ElfImage(false, true), 0x3FF,
       "its segment 1 of 256 bytes at byte 768 reaches past the file's end at byte 1023"},
      {ElfImage(true), 0x60,
       "its table of program headers of 168 bytes at byte 64 reaches past the file's end at "
       "byte 96"},
      {PeImage(), 0x7FF,
       "its section 1 of 512 bytes at byte 1536 reaches past the file's end at byte 2047"},
      {PeImage(), 0x1FF,
       "its section table of 120 bytes at byte 392 reaches past the file's end at byte 511"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProblemOf(c.Image.substr(0, c.CutTo)), "the file is cut short: " + c.Problem);
  }
}

TEST(ImageLayoutProblem, TakesNoOffsetThatWrapsAround) {
  std::string elf = ElfImage(true);
  Put(elf, 0x40 + 56 + 8, ~uint64_t{0} - 0x10, 8); // segment 1 at 2^64 - 17
  EXPECT_EQ(ProblemOf(elf), "the file is cut short: its segment 1 of 256 bytes at byte "
                            "18446744073709551599 reaches past the file's end at byte 1024");
  std::string pe = PeImage();
  Put(pe, 0x84 + 20 + 0xF0 + 20, 0xFFFFFF00, 4); // section 0 at 4 GiB - 256
  EXPECT_EQ(ProblemOf(pe), "the file is cut short: its section 0 of 512 bytes at byte "
                           "4294967040 reaches past the file's end at byte 2048");
}

} // namespace
} // namespace quillbox
