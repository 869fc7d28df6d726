// What the Windows OS services take from Windows' own rules, where they differ from the wildcard
// rules that the POSIX build applies: 8.3 short names, "*.*" as "*", hidden dot files, sharing
// modes and devices. Covers system/OsServicesWin32.cpp.
#include "OsServicesTestSupport.h"
#include "TempFolder.h"

#include <windows.h>

#include <cstring>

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

// The buffer of one file's pieces is freed at the file's end and the next file asks for one of
// the same size: it gets the same memory, whose pages the system need not fault in again.
TEST(ByteBufferWin32, TheBufferFreedLastServesTheNextThatFits) {
  char* first = nullptr;
  {
    TByteBuffer buffer = AllocateByteBuffer(size_t{256} << 10);
    first = buffer.get();
  }
  TByteBuffer same = AllocateByteBuffer(size_t{100} << 10);
  EXPECT_EQ(same.get(), first);
  // While it is in use, another request gets memory of its own, every byte of it.
  TByteBuffer other = AllocateByteBuffer(size_t{256} << 10);
  EXPECT_NE(other.get(), same.get());
  std::memset(same.get(), 'a', size_t{100} << 10);
  std::memset(other.get(), 'b', size_t{256} << 10);
  EXPECT_EQ(same[(size_t{100} << 10) - 1], 'a');
}

TEST(ByteBufferWin32, ASpareTooSmallForTheRequestIsNotGiven) {
  { TByteBuffer small = AllocateByteBuffer(4096); }
  const size_t size = size_t{1} << 20;
  TByteBuffer larger = AllocateByteBuffer(size);
  std::memset(larger.get(), 'x', size);
  EXPECT_EQ(larger[size - 1], 'x');
}

// A read at a place moves the file pointer, and the next read in order puts it back: the two
// interleave without either disturbing the other, up to and past the end of the file.
TEST_F(OsServicesWin32Test, ReadsInOrderGoOnAfterReadsAtPlaces) {
  TSharedFileReader file(folder.Write("digits", "0123456789"));
  char bytes[8];
  ASSERT_EQ(file.Read(bytes, 4), 4u);
  EXPECT_EQ(file.ReadAt(8, bytes, 8), 2u);
  EXPECT_EQ(file.ReadAt(20, bytes, 8), 0u);
  ASSERT_EQ(file.Read(bytes, 8), 6u);
  EXPECT_EQ(std::string(bytes, 6), "456789");
  EXPECT_EQ(file.Read(bytes, 8), 0u);
  EXPECT_EQ(file.Read(bytes, 8), 0u);
  EXPECT_EQ(file.SizeAtOpening(), 10u);
}

} // namespace
