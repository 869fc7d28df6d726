// What the Windows OS services take from Windows' own rules, where they differ from the wildcard
// rules that the POSIX build applies: 8.3 short names, "*.*" as "*", hidden dot files, sharing
// modes and devices; and names outside the ANSI code page and paths longer than MAX_PATH, which
// the services reach through the wide calls. Covers system/OsServicesWin32.cpp.
#include "OsServicesTestSupport.h"
#include "TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

std::wstring WideOf(const std::string& ansi) {
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(
      static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                              wide.data(), static_cast<int>(wide.size()))));
  return wide;
}

// The long-path form of a full wide path, which the wide calls take past MAX_PATH.
std::wstring LongPath(const std::wstring& full) {
  return L"\\\\?\\" + full;
}

bool WriteWide(const std::wstring& name, const std::string& bytes) {
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD written = 0;
  const bool done =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  CloseHandle(file);
  return done;
}

// Each name comes as the ANSI name where the code page (1252 in the tests) holds its chars, else
// as its 8.3 short name; every listed name opens, and the run goes on past each.
TEST_F(OsServicesWin32Test, NamesOutsideTheCodePageComeAsNamesThatOpen) {
  TTempFolder names;
  const struct {
    const wchar_t* Wide;
    const char* Ansi; // none: the short name, ASCII with a '~'
  } cases[] = {
      {L"caf\u00e9.txt", "caf\xe9.txt"},
      {L"\u20acuro.txt", "\x80uro.txt"},
      {L"\u03a9.txt", nullptr},
      {L"\u65e5\u672c.txt", nullptr},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteWide(WideOf(names.Path()) + L"\\" + c.Wide, "the phrase"));
  }
  const std::vector<TDirectoryEntry> entries = FindMatchingEntries(names / "*.txt");
  ASSERT_EQ(entries.size(), 4u);
  std::vector<std::string> listed;
  for (const TDirectoryEntry& entry : entries) {
    listed.push_back(entry.Name);
    EXPECT_EQ(ReadAll(names / entry.Name), "the phrase") << entry.Name;
    EXPECT_TRUE(FileExists(names / entry.Name)) << entry.Name;
  }
  for (const auto& c : cases) {
    if (c.Ansi != nullptr) {
      EXPECT_EQ(std::count(listed.begin(), listed.end(), c.Ansi), 1) << c.Ansi;
    }
  }
  const auto shortNames = std::count_if(listed.begin(), listed.end(), [](const std::string& name) {
    return name.find('~') != std::string::npos && std::all_of(name.begin(), name.end(), [](char c) {
             return static_cast<unsigned char>(c) < 0x80;
           });
  });
  EXPECT_EQ(shortNames, 2);
}

// A path longer than MAX_PATH, which the ANSI calls refuse, is listed, tested and opened.
TEST_F(OsServicesWin32Test, PathsLongerThanMaxPathAreListedAndOpened) {
  std::string deep = folder.Path();
  std::vector<std::wstring> made;
  while (deep.size() < 300) {
    deep += "\\" + std::string(40, 'd');
    made.push_back(LongPath(WideOf(deep)));
    ASSERT_TRUE(CreateDirectoryW(made.back().c_str(), nullptr)) << deep.size();
  }
  const std::wstring file = LongPath(WideOf(deep + "\\long.txt"));
  ASSERT_TRUE(WriteWide(file, "deep beta"));
  EXPECT_EQ(Entries(deep + "\\*.txt"), (TEntries{{"long.txt", false}}));
  EXPECT_TRUE(FileExists(deep + "\\long.txt"));
  EXPECT_EQ(ReadAll(deep + "\\long.txt"), "deep beta");
  DeleteFileW(file.c_str());
  for (auto folderMade = made.rbegin(); folderMade != made.rend(); ++folderMade) {
    RemoveDirectoryW(folderMade->c_str());
  }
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
