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

class PhraseFile : public testing::Test {
protected:
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string PhraseOfFile(const std::string& bytes) {
    const std::filesystem::path file = folder / "phrase.txt";
    std::ofstream(file, std::ios::binary) << bytes;
    return ReadPhraseFile(file.string());
  }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quillbox-phrase-" + std::to_string(::getpid()));
};

TEST_F(PhraseFile, DropsOneFinalLineBreakAndMakesTheOthersCrLf) {
  const struct {
    std::string Bytes;
    std::string Phrase;
  } cases[] = {
      {"struct\n", "struct"},
      {"struct\r\n", "struct"},
      {"struct\r", "struct"},
      {"struct", "struct"},
      // A phrase that ends in a line break is a file that ends in two.
      {"struct\n\n", "struct\r\n"},
      {"struct\r\n\r\n", "struct\r\n"},
      {"struct\r\r", "struct\r\n"},
      // The CR of a CR LF alone is no final break of its own: CR LF goes whole.
      {"two\nlines\r", "two\r\nlines"},
      {"a\r\r\n", "a\r\n"},
      {"\n", ""},
      {"", ""},
      // Blanks are part of the phrase.
      {"error [0-9]+ \n", "error [0-9]+ "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PhraseOfFile(c.Bytes), c.Phrase) << testing::PrintToString(c.Bytes);
  }
}

TEST_F(PhraseFile, RefusesWhatCannotBeRead) {
  EXPECT_THROW(ReadPhraseFile((folder / "missing.txt").string()), EHostError);
  EXPECT_THROW(ReadPhraseFile(folder.string()), EHostError);
}

} // namespace
} // namespace quillbox
