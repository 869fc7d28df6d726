// What only the POSIX OS services have: symbolic links, named pipes and devices (which are no
// files to open), and files of /proc.
// Covers system/OsServicesPosix.cpp.
#include "OsServicesTestSupport.h"
#include "TempFolder.h"

#include <sys/stat.h>

namespace {

using TEntries = std::map<std::string, bool>;

class OsServicesPosixTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder.Write("a.txt", "a");
    folder.MakeFolder("sub");
    folder.Link("dirlink.txt", folder / "sub");
    folder.Link("filelink.txt", folder / "a.txt");
    folder.Link("dangling.txt", folder / "missing");
  }

  TTempFolder folder;
};

// Only a regular file opens: a device or a pipe, also through a link, may give bytes without
// end, and is "Cannot open file" as Windows makes every device.
TEST_F(OsServicesPosixTest, OpensOnlyRegularFiles) {
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  folder.Link("zero.txt", "/dev/zero");
  for (const std::string& name :
       {pipe, folder / "zero.txt", std::string("/dev/zero"), std::string("/dev/null")}) {
    try {
      TSharedFileReader reader(name);
      ADD_FAILURE() << name << " opened";
    } catch (const EFOpenError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot open file " + name);
    }
  }
}

TEST_F(OsServicesPosixTest, LinksCountAsWhatTheyPointTo) {
  EXPECT_EQ(Entries(folder / "*.TXT"), (TEntries{{"a.txt", false},
                                                 {"dangling.txt", false},
                                                 {"dirlink.txt", true},
                                                 {"filelink.txt", false}}));
  EXPECT_TRUE(FileExists(folder / "filelink.txt"));
  EXPECT_FALSE(FileExists(folder / "dirlink.txt"));
  EXPECT_FALSE(FileExists(folder / "dangling.txt"));
  EXPECT_THROW(TSharedFileReader(folder / "dangling.txt"), EFOpenError);
}

TEST_F(OsServicesPosixTest, FileThatReportsNoSizeIsReadToItsEnd) {
  EXPECT_FALSE(ReadAll("/proc/self/stat").empty());
}

TEST_F(OsServicesPosixTest, NamedPipesNeverWait) {
  // Without a writer a pipe is refused at once; nothing waits for a writer to open it.
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(ReadAll(pipe), EFOpenError);
}

TEST_F(OsServicesPosixTest, FailedReadRaisesEReadError) {
  // Offset 0 of a process's memory is never mapped, so reading there fails.
  TSharedFileReader memory("/proc/self/mem");
  char piece[16];
  try {
    memory.Read(piece, sizeof piece);
    ADD_FAILURE() << "the read at offset 0 of /proc/self/mem did not fail";
  } catch (const EReadError& error) {
    EXPECT_EQ(std::string(error.what()), "Stream read error: /proc/self/mem");
  }
  EXPECT_THROW(memory.ReadAt(0, piece, sizeof piece), EReadError);
}

} // namespace
