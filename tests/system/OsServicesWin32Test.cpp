// What the Windows OS services take from Windows' own rules, where they differ from the wildcard
// rules that the POSIX build applies: 8.3 short names, "*.*" as "*", hidden dot files, sharing
// modes and devices. Covers system/Win32OsServices.cpp.
#include "OsServicesTestSupport.h"
#include "TempFolder.h"

#include <windows.h>

namespace {

using TEntries = std::map<std::string, bool>;

class OsServicesWin32Test : public ::testing::Test {
protected:
  void SetUp() override {
    folder.Write("a.txt", "a");
    folder.Write("a.txtx", "x");
    folder.Write("noext", "n");
    folder.Write(".hidden", "h");
  }

  TTempFolder folder;
};

// A handle to the file, opened for writing with the given sharing mode; closed by the caller.
HANDLE OpenForWriting(const std::string& name, DWORD shareMode) {
  return CreateFileA(name.c_str(), GENERIC_WRITE, shareMode, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(OsServicesWin32Test, ShortNamesLetThreeLetterExtensionsMatchLongerOnes) {
  // "a.txtx" has the short name "A~1.TXT", which "*.txt" matches.
  EXPECT_EQ(Entries(folder / "*.txt"), (TEntries{{"a.txt", false}, {"a.txtx", false}}));
}

TEST_F(OsServicesWin32Test, StarDotStarMatchesEveryName) {
  EXPECT_EQ(Entries(folder / "*.*"), Entries(folder / "*"));
  EXPECT_EQ(Entries(folder / "*.*").count("noext"), 1u);
}

TEST_F(OsServicesWin32Test, DotFilesAreHiddenAndStillListed) {
  EXPECT_EQ(Entries(folder / ".*").count(".hidden"), 1u);
  const DWORD attributes = GetFileAttributesA((folder / ".hidden").c_str());
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_TRUE(FileExists(folder / ".hidden"));
}

TEST_F(OsServicesWin32Test, ReadsWhileAnotherHandleWritesAndLetsOthersWrite) {
  const std::string name = folder / "a.txt";
  const HANDLE writer = OpenForWriting(name, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(name), "a");
  TSharedFileReader reader(name);
  const HANDLE secondWriter = OpenForWriting(name, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_NE(secondWriter, INVALID_HANDLE_VALUE);
  CloseHandle(secondWriter);
  CloseHandle(writer);
}

TEST_F(OsServicesWin32Test, FileLockedByAnotherHandleRaisesEFOpenError) {
  const std::string name = folder / "a.txt";
  const HANDLE locker = OpenForWriting(name, 0);
  ASSERT_NE(locker, INVALID_HANDLE_VALUE);
  EXPECT_THROW(TSharedFileReader{name}, EFOpenError);
  CloseHandle(locker);
}

TEST_F(OsServicesWin32Test, DevicesAreNoFilesToRead) {
  // Reading the console would wait for input for good.
  for (const char* device : {"NUL", "CON"}) {
    EXPECT_THROW(TSharedFileReader{device}, EFOpenError) << device;
  }
}

} // namespace
