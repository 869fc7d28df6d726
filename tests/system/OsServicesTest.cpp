// The operating-system services: wildcard enumeration of a folder, the file-exists test, shared
// reading of whole files and the case mapping. Covers system/PosixOsServices.cpp.
#include "system/OsServices.h"

#include "TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

// Enumerated names with their directory attribute, in name order.
std::map<std::string, bool> Entries(const std::string& pattern) {
  std::map<std::string, bool> entries;
  for (const TDirectoryEntry& entry : FindMatchingEntries(pattern)) {
    EXPECT_TRUE(entries.emplace(entry.Name, entry.IsDirectory).second) << entry.Name;
  }
  return entries;
}

class OsServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder.Write("a.txt", "a");
    folder.Write(".hidden", "h");
    folder.Write("sub/b.txt", "b");
    folder.Link("dirlink.txt", folder / "sub");
    folder.Link("filelink.txt", folder / "a.txt");
    folder.Link("dangling.txt", folder / "missing");
  }

  TTempFolder folder;
};

TEST_F(OsServicesTest, EnumeratesEveryKindOfEntryWithItsDirectoryAttribute) {
  const std::map<std::string, bool> expected{{".", true},
                                             {"..", true},
                                             {".hidden", false},
                                             {"a.txt", false},
                                             {"dangling.txt", false},
                                             {"dirlink.txt", true},
                                             {"filelink.txt", false},
                                             {"sub", true}};
  EXPECT_EQ(Entries(folder / "*"), expected);
}

TEST_F(OsServicesTest, MatchesOnlyTheLastPartOfThePattern) {
  EXPECT_EQ(Entries(folder / "*.TXT"), (std::map<std::string, bool>{{"a.txt", false},
                                                                    {"dangling.txt", false},
                                                                    {"dirlink.txt", true},
                                                                    {"filelink.txt", false}}));
  EXPECT_EQ(Entries(folder / "sub/*.txt"), (std::map<std::string, bool>{{"b.txt", false}}));
}

TEST_F(OsServicesTest, RefusedPatternsGiveNoEntries) {
  for (const std::string& pattern :
       {folder / "", folder / "missing/*", folder / "a.txt/*", folder / "*.none"}) {
    EXPECT_TRUE(FindMatchingEntries(pattern).empty()) << pattern;
  }
}

TEST_F(OsServicesTest, PatternWithoutFolderSearchesTheCurrentFolder) {
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(folder.Path().c_str()), 0);
  const auto entries = Entries("a.*");
  ASSERT_EQ(chdir(previous), 0);
  free(previous);
  EXPECT_EQ(entries, (std::map<std::string, bool>{{"a.txt", false}}));
}

TEST_F(OsServicesTest, FileExistsOnlyForFiles) {
  EXPECT_TRUE(FileExists(folder / "a.txt"));
  EXPECT_TRUE(FileExists(folder / ".hidden"));
  EXPECT_TRUE(FileExists(folder / "filelink.txt"));
  EXPECT_FALSE(FileExists(folder / "sub"));
  EXPECT_FALSE(FileExists(folder / "dirlink.txt"));
  EXPECT_FALSE(FileExists(folder / "dangling.txt"));
  EXPECT_FALSE(FileExists(folder / "missing"));
  EXPECT_FALSE(FileExists(""));
}

// Everything a reader gives, read a few bytes at a time.
std::string ReadAll(const std::string& fileName) {
  TSharedFileReader file(fileName);
  std::string content;
  char piece[3];
  for (size_t got; (got = file.Read(piece, sizeof piece)) != 0;)
    content.append(piece, got);
  return content;
}

TEST_F(OsServicesTest, ReadsTheExactBytes) {
  const std::string bytes = "line\r\nnext\rlast\n\0tail\xFF"s;
  EXPECT_EQ(ReadAll(folder.Write("bytes.bin", bytes)), bytes);
  EXPECT_EQ(ReadAll(folder.Write("empty", "")), "");
  // A file that reports no size is read to its end.
  EXPECT_FALSE(ReadAll("/proc/self/stat").empty());
  EXPECT_EQ(TSharedFileReader(folder.Write("sized", "12345")).SizeHint(), 5u);
}

TEST_F(OsServicesTest, ReadsAtAPlaceWithoutMovingTheSequentialReads) {
  TSharedFileReader file(folder.Write("places", "0123456789"));
  ASSERT_TRUE(file.CanReadAt());
  char piece[4];
  ASSERT_EQ(file.Read(piece, 3), 3u);
  EXPECT_EQ(std::string(piece, 3), "012");
  EXPECT_EQ(file.ReadAt(7, piece, 4), 3u); // the file ends after 3 of the 4 bytes
  EXPECT_EQ(std::string(piece, 3), "789");
  EXPECT_EQ(file.ReadAt(10, piece, 4), 0u);
  ASSERT_EQ(file.Read(piece, 2), 2u);
  EXPECT_EQ(std::string(piece, 2), "34");
  // A pipe gives its bytes once only.
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(TSharedFileReader(pipe).CanReadAt());
}

TEST_F(OsServicesTest, WhatCannotBeOpenedRaisesEFOpenError) {
  for (const std::string& name : {folder / "missing", folder / "sub", folder / "dangling.txt"}) {
    try {
      TSharedFileReader file(name);
      ADD_FAILURE() << name;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot open file " + name);
    }
  }
}

TEST_F(OsServicesTest, NamedPipesAndDevicesNeverWait) {
  // Without a writer a pipe opens at once and reads as empty; nothing waits for a writer.
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(ReadAll(pipe), "");
  // An endless device gives what is asked for.
  TSharedFileReader zero("/dev/zero");
  char piece[100];
  EXPECT_EQ(zero.Read(piece, sizeof piece), sizeof piece);
}

TEST_F(OsServicesTest, FailedReadRaisesEReadError) {
  // Offset 0 of a process's memory is never mapped, so reading there fails.
  TSharedFileReader memory("/proc/self/mem");
  char piece[16];
  EXPECT_THROW(memory.Read(piece, sizeof piece), EReadError);
}

} // namespace
