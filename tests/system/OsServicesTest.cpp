// The operating-system services as both platforms give them: wildcard enumeration of a folder,
// the file-exists test and shared reading of whole files. Covers system/OsServicesPosix.cpp and
// system/OsServicesWin32.cpp; OsServicesPosixTest.cpp and OsServicesWin32Test.cpp hold what only
// one platform has.
#include "OsServicesTestSupport.h"
#include "TempFolder.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::string_literals;
using TEntries = std::map<std::string, bool>;

class OsServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder.Write("a.txt", "a");
    folder.Write(".hidden", "h");
    folder.Write("sub/b.txt", "b");
  }

  TTempFolder folder;
};

TEST_F(OsServicesTest, EnumeratesEveryKindOfEntryWithItsDirectoryAttribute) {
  const TEntries expected{
      {".", true}, {"..", true}, {".hidden", false}, {"a.txt", false}, {"sub", true}};
  EXPECT_EQ(Entries(folder / "*"), expected);
}

TEST_F(OsServicesTest, MatchesOnlyTheLastPartOfThePattern) {
  EXPECT_EQ(Entries(folder / "*.TXT"), (TEntries{{"a.txt", false}}));
  EXPECT_EQ(Entries(folder / "sub/*.txt"), (TEntries{{"b.txt", false}}));
}

TEST_F(OsServicesTest, RefusedPatternsGiveNoEntries) {
  for (const std::string& pattern :
       {folder / "", folder / "missing/*", folder / "a.txt/*", folder / "*.none"}) {
    EXPECT_TRUE(FindMatchingEntries(pattern).empty()) << pattern;
  }
}

TEST_F(OsServicesTest, PatternWithoutFolderSearchesTheCurrentFolder) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  const TEntries entries = Entries("a.*");
  std::filesystem::current_path(previous);
  EXPECT_EQ(entries, (TEntries{{"a.txt", false}}));
}

TEST_F(OsServicesTest, FileExistsOnlyForFiles) {
  EXPECT_TRUE(FileExists(folder / "a.txt"));
  EXPECT_TRUE(FileExists(folder / ".hidden"));
  EXPECT_FALSE(FileExists(folder / "sub"));
  EXPECT_FALSE(FileExists(folder / "missing"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(OsServicesTest, ReadsTheExactBytes) {
  const std::string bytes = "line\r\nnext\rlast\n\0tail\xFF"s;
  EXPECT_EQ(ReadAll(folder.Write("bytes.bin", bytes)), bytes);
  EXPECT_EQ(ReadAll(folder.Write("empty", "")), "");
  EXPECT_EQ(TSharedFileReader(folder.Write("sized", "12345")).SizeAtOpening(), 5u);
}

// Bytes written after the file was opened are not read, in order or at a place: a file that
// grows while it is searched (such as the results file) ends where it ended then.
TEST_F(OsServicesTest, ReadsAFileUpToItsSizeAtOpening) {
  const auto name = folder.Write("growing", "0123456789");
  TSharedFileReader file(name);
  std::ofstream(name, std::ios::binary | std::ios::app) << "abcdef";
  char bytes[32];
  EXPECT_EQ(file.SizeAtOpening(), 10u);
  EXPECT_EQ(file.ReadAt(8, bytes, 8), 2u);
  EXPECT_EQ(file.ReadAt(10, bytes, 8), 0u);
  ASSERT_EQ(file.Read(bytes, 32), 10u);
  EXPECT_EQ(std::string(bytes, 10), "0123456789");
  EXPECT_EQ(file.Read(bytes, 32), 0u);
  EXPECT_EQ(TSharedFileReader(name).SizeAtOpening(), 16u);
}

TEST_F(OsServicesTest, ReadsAtAPlaceWithoutMovingTheSequentialReads) {
  TSharedFileReader file(folder.Write("places", "0123456789"));
  char piece[4];
  ASSERT_EQ(file.Read(piece, 3), 3u);
  EXPECT_EQ(std::string(piece, 3), "012");
  EXPECT_EQ(file.ReadAt(7, piece, 4), 3u); // the file ends after 3 of the 4 bytes
  EXPECT_EQ(std::string(piece, 3), "789");
  EXPECT_EQ(file.ReadAt(10, piece, 4), 0u);
  ASSERT_EQ(file.Read(piece, 2), 2u);
  EXPECT_EQ(std::string(piece, 2), "34");
}

// The coarse clock keeps pace with the steady clock to within its step of a few milliseconds.
TEST(CoarseSteadyClock, KeepsPaceWithTheSteadyClock) {
  const auto coarseBefore = CoarseSteadyNow();
  const auto before = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  const auto coarseElapsed = CoarseSteadyNow() - coarseBefore;
  const auto elapsed = std::chrono::steady_clock::now() - before;
  EXPECT_GE(coarseElapsed, std::chrono::milliseconds(25));
  EXPECT_LE(coarseElapsed, elapsed + std::chrono::milliseconds(15));
}

TEST(ByteBuffer, HoldsEveryByteAskedFor) {
  // Small, empty, and large enough to be given huge pages where the system has them.
  for (const size_t size : {size_t{0}, size_t{1}, size_t{4096}, (size_t{9} << 20) + 1}) {
    TByteBuffer buffer = AllocateByteBuffer(size);
    ASSERT_NE(buffer, nullptr);
    if (size > 0) {
      std::memset(buffer.get(), 'x', size);
      EXPECT_EQ(buffer[size - 1], 'x') << size;
    }
  }
}

TEST_F(OsServicesTest, WhatCannotBeOpenedRaisesEFOpenError) {
  for (const std::string& name : {folder / "missing", folder / "sub"}) {
    try {
      TSharedFileReader file(name);
      ADD_FAILURE() << name;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot open file " + name);
    }
  }
}

} // namespace
