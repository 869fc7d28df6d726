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

// A phrase typed on the command line gets the memo's line breaks, as a phrase file's text does,
// so that the same bytes find the same hits either way; its last break is part of it.
TEST_F(PhraseFile, GivesACommandLinePhraseTheMemosLineBreaks) {
  const struct {
    std::string Typed;
    std::string Phrase;
  } cases[] = {
      {"ab\ncd", "ab\r\ncd"},   {"ab\rcd", "ab\r\ncd"},
      {"ab\r\ncd", "ab\r\ncd"}, {"ab\n\ncd", "ab\r\n\r\ncd"},
      {"ab\n", "ab\r\n"},       {"\r\n\n", "\r\n\r\n"},
      {"beta", "beta"},
  };
  for (const auto& c : cases) {
    TFindOptions options;
    options.Phrase = c.Typed;
    EXPECT_EQ(PhraseOf(options), c.Phrase) << testing::PrintToString(c.Typed);
    options.Regex = true;
    EXPECT_EQ(PhraseOf(options), c.Phrase) << testing::PrintToString(c.Typed);
  }
  EXPECT_EQ(PhraseOf(TFindOptions{}), std::nullopt);
}

// The engine's pattern ends at a NUL: a regular expression with one is refused, naming the file
// and the NUL's place, where a plain phrase keeps its bytes.
TEST_F(PhraseFile, RefusesARegexPhraseFileThatHoldsANul) {
  const std::filesystem::path file = folder / "pattern.txt";
  std::ofstream(file, std::ios::binary) << std::string("ab\0cd\n", 6);
  TFindOptions options;
  options.PhraseFile = file.string();
  EXPECT_EQ(PhraseOf(options), std::string("ab\0cd", 5));
  options.Regex = true;
  try {
    PhraseOf(options);
    ADD_FAILURE() << "a regex phrase file with a NUL was taken";
  } catch (const EHostError& error) {
    EXPECT_EQ(std::string(error.what()),
              "the phrase file '" + file.string() +
                  "' holds a NUL byte (at byte 3 of the phrase): a regular expression ends at its "
                  "first NUL, so the rest of it would not be searched for");
  }
  std::ofstream(file, std::ios::binary) << "ab\\x00cd";
  EXPECT_EQ(PhraseOf(options), "ab\\x00cd");
}

TEST_F(PhraseFile, RefusesWhatCannotBeRead) {
  EXPECT_THROW(ReadPhraseFile((folder / "missing.txt").string()), EHostError);
  EXPECT_THROW(ReadPhraseFile(folder.string()), EHostError);
}

} // namespace
} // namespace quillbox
