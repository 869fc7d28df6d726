// What only the POSIX OS services have: symbolic links, named pipes, devices and files of /proc.
// Covers system/PosixOsServices.cpp.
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

// A pipe gives its bytes once only, so it cannot be read again by place.
TEST_F(OsServicesPosixTest, APipeCannotBeReadByPlace) {
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(TSharedFileReader(pipe).CanReadAt());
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

TEST_F(OsServicesPosixTest, NamedPipesAndDevicesNeverWait) {
  // Without a writer a pipe opens at once and reads as empty; nothing waits for a writer.
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(ReadAll(pipe), "");
  // An endless device gives what is asked for.
  TSharedFileReader zero("/dev/zero");
  char piece[100];
  EXPECT_EQ(zero.Read(piece, sizeof piece), sizeof piece);
}

TEST_F(OsServicesPosixTest, FailedReadRaisesEReadError) {
  // Offset 0 of a process's memory is never mapped, so reading there fails.
  TSharedFileReader memory("/proc/self/mem");
  char piece[16];
  EXPECT_THROW(memory.Read(piece, sizeof piece), EReadError);
}

} // namespace
