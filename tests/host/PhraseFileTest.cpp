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

TEST(ReadPhraseFile, ReadsTheFileAndRefusesWhatCannotBeRead) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quillbox-phrase-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "phrase.txt";
  std::ofstream(file, std::ios::binary) << "two\nlines\r";

  // Every break becomes CR LF, a final one included (WithCrLfBreaks, tests/toolkit/).
  EXPECT_EQ(ReadPhraseFile(file.string()), "two\r\nlines\r\n");
  EXPECT_THROW(ReadPhraseFile((folder / "missing.txt").string()), EHostError);
  EXPECT_THROW(ReadPhraseFile(folder.string()), EHostError);
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quillbox
