// Tests of the phrase read from a file (host/PhraseFile.cpp).
#include "PhraseFile.h"
#include "HostError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace quillbox {
namespace {

TEST(MemoTextFromBytes, MakesEveryLineBreakCrLf) {
  const struct {
    std::string Bytes;
    std::string Text;
  } cases[] = {
      {"", ""},
      {"one line", "one line"},
      {"a\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      // LF then CR is two breaks; a final break stays part of the phrase
      {"a\n\rb", "a\r\n\r\nb"},
      {"a\n", "a\r\n"},
      {"\r\r\n\n", "\r\n\r\n\r\n"},
      // Every other byte is kept, a NUL and a TAB included
      {std::string("a\0\tb", 4), std::string("a\0\tb", 4)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MemoTextFromBytes(c.Bytes), c.Text);
  }
}

TEST(ReadPhraseFile, ReadsTheFileAndRefusesWhatCannotBeRead) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quillbox-phrase-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "phrase.txt";
  std::ofstream(file, std::ios::binary) << "two\nlines";

  EXPECT_EQ(ReadPhraseFile(file.string()), "two\r\nlines");
  EXPECT_THROW(ReadPhraseFile((folder / "missing.txt").string()), EHostError);
  EXPECT_THROW(ReadPhraseFile(folder.string()), EHostError);
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quillbox
