// The operating-system services on Windows: FindFirstFileW/FindNextFileW with the system's own
// wildcard rules, GetFileAttributesW, reads in order and at places through a handle that shares
// reading and writing, and buffers of plain memory, the last one freed kept for the next. Names
// come and go in the ANSI code page; the system is asked with their wide form, with the long-path
// prefix where they are too long for the ANSI calls. Entry points: FindMatchingEntries,
// TSharedFileReader, AllocateByteBuffer. Tests: tests/system/OsServicesTest.cpp,
// tests/system/OsServicesWin32Test.cpp
#include "system/OsServices.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <windows.h>

namespace {

HANDLE AsHandle(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

struct TFindCloser {
  HANDLE find;
  ~TFindCloser() { FindClose(find); }
};

// The ANSI calls take at most MAX_PATH chars, a NUL included.
constexpr size_t kLongestAnsiPath = MAX_PATH - 1;

std::wstring WideOf(const char* text, int size) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
  if (length > 0) {
    MultiByteToWideChar(CP_ACP, 0, text, size, wide.data(), length);
  }
  return wide;
}

// The wide form of an ANSI name, for the wide calls. A name longer than the ANSI calls take is
// made a full path with the long-path prefix ("\\?\C:\..." or "\\?\UNC\server\..."), which lets
// the wide calls go past MAX_PATH; the prefix turns off the system's own reading of the name, so
// the full path is made first (with "/" read as "\", "." and ".." resolved).
std::wstring SystemName(const std::string& name) {
  std::wstring wide = WideOf(name.data(), static_cast<int>(name.size()));
  if (name.size() <= kLongestAnsiPath || wide.starts_with(L"\\\\?\\")) {
    return wide;
  }
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) {
    return wide;
  }
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) {
    return wide;
  }
  full.resize(length);
  if (full.starts_with(L"\\\\")) {
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  return L"\\\\?\\" + full;
}

// The ANSI form of a wide name; none when the code page has no char for one of its chars.
std::optional<std::string> AnsiOf(const wchar_t* wide) {
  BOOL lossy = FALSE;
  const int size =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0, nullptr, &lossy);
  if (size <= 0 || lossy) {
    return std::nullopt;
  }
  std::string ansi(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, ansi.data(), size, nullptr, &lossy);
  ansi.resize(static_cast<size_t>(size) - 1);
  return ansi;
}

// The name by which an ANSI caller reaches the entry: its own name where the code page holds
// every char of it, else its 8.3 short name, which is ASCII. An entry without a short name (their
// making may be switched off on a volume) keeps the code page's nearest chars, which name no file:
// opening it then fails with the name shown.
std::string AnsiEntryName(const WIN32_FIND_DATAW& found) {
  if (std::optional<std::string> ansi = AnsiOf(found.cFileName)) {
    return *std::move(ansi);
  }
  if (found.cAlternateFileName[0] != L'\0') {
    if (std::optional<std::string> shortName = AnsiOf(found.cAlternateFileName)) {
      return *std::move(shortName);
    }
  }
  const int size =
      WideCharToMultiByte(CP_ACP, 0, found.cFileName, -1, nullptr, 0, nullptr, nullptr);
  std::string nearest(static_cast<size_t>(std::max(size, 1)), '\0');
  WideCharToMultiByte(CP_ACP, 0, found.cFileName, -1, nearest.data(), size, nullptr, nullptr);
  nearest.resize(nearest.size() - 1);
  return nearest;
}

} // namespace

std::vector<TDirectoryEntry> FindMatchingEntries(const std::string& pattern) {
  std::vector<TDirectoryEntry> entries;
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW(SystemName(pattern).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    return entries;
  }
  const TFindCloser closer{find};
  do {
    // A link or junction to a folder carries the directory attribute too.
    const bool isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entries.push_back(TDirectoryEntry{AnsiEntryName(found), isDirectory});
  } while (FindNextFileW(find, &found));
  return entries;
}

bool FileExists(const std::string& name) {
  const DWORD attributes = GetFileAttributesW(SystemName(name).c_str());
  return !name.empty() && attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Others may go on reading and writing the file while it is read. A folder does not open
// without backup semantics, and a device or pipe (CON, a named pipe, a listed name such as
// "nul.txt" that Windows takes as a device) is no file: reading it could wait for good, so it
// fails to open as well.
TSharedFileReader::TSharedFileReader(const std::string& fileName)
    : fileName(fileName),
      handle(reinterpret_cast<intptr_t>(CreateFileW(
          SystemName(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {
  if (AsHandle(handle) == INVALID_HANDLE_VALUE) {
    throw EFOpenError(fileName);
  }
  LARGE_INTEGER size{};
  if (GetFileType(AsHandle(handle)) != FILE_TYPE_DISK || !GetFileSizeEx(AsHandle(handle), &size)) {
    CloseHandle(AsHandle(handle));
    throw EFOpenError(fileName);
  }
  sizeAtOpening = static_cast<size_t>(
      std::min<ULONGLONG>(static_cast<ULONGLONG>(std::max<LONGLONG>(size.QuadPart, 0)),
                          std::numeric_limits<size_t>::max()));
}

TSharedFileReader::~TSharedFileReader() {
  CloseHandle(AsHandle(handle));
}

namespace {

// Reads up to `capacity` bytes where the file pointer stands. ReadFile takes a 32-bit count; a
// shorter read is a valid answer to a larger request, and a read at the end gives 0 bytes. No
// OVERLAPPED place is given: under Wine, each read that names one costs a round trip to Wine's
// server (to post its completion), which a plain read of a synchronous handle does not.
std::optional<size_t> ReadFileHere(HANDLE file, char* into, size_t capacity) {
  const DWORD request = static_cast<DWORD>(std::min<size_t>(capacity, 1u << 30));
  DWORD got = 0;
  if (!ReadFile(file, into, request, &got, nullptr)) {
    return std::nullopt;
  }
  return got;
}

bool MoveFilePointer(HANDLE file, uint64_t place) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(place);
  return SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

} // namespace

// Read goes on from readPlace. A read at a place moves the file pointer there, and the next Read
// puts it back: the reads in order of a file without hits cost no seek at all.
size_t TSharedFileReader::Read(char* into, size_t capacity) {
  if (pointerMoved) {
    if (!MoveFilePointer(AsHandle(handle), readPlace)) {
      throw EReadError(fileName);
    }
    pointerMoved = false;
  }
  const size_t wanted = BytesBeforeEnd(readPlace, capacity, sizeAtOpening);
  if (wanted == 0) {
    return 0;
  }
  const std::optional<size_t> got = ReadFileHere(AsHandle(handle), into, wanted);
  if (!got) {
    throw EReadError(fileName);
  }
  readPlace += *got;
  return *got;
}

size_t TSharedFileReader::ReadAt(size_t offset, char* into, size_t capacity) {
  const size_t wanted = BytesBeforeEnd(offset, capacity, sizeAtOpening);
  if (wanted == 0) {
    return 0;
  }
  pointerMoved = true;
  const std::optional<size_t> got = MoveFilePointer(AsHandle(handle), static_cast<uint64_t>(offset))
                                        ? ReadFileHere(AsHandle(handle), into, wanted)
                                        : std::nullopt;
  if (!got) {
    throw EReadError(fileName);
  }
  return *got;
}

namespace {

// Each buffer begins with its capacity, in a header that keeps the bytes after it aligned as
// malloc's are.
constexpr size_t kHeaderSize = alignof(std::max_align_t);
static_assert(kHeaderSize >= sizeof(size_t));

// The largest buffer kept for the next one: a file's pieces, a line or a small file's text. A
// larger one goes back to the system at once, so that no more than this stays taken between
// files.
constexpr size_t kLargestSpare = size_t{16} << 20;

char* BlockOf(char* bytes) {
  return bytes - kHeaderSize;
}

size_t CapacityOf(char* bytes) {
  size_t capacity = 0;
  std::memcpy(&capacity, BlockOf(bytes), sizeof capacity);
  return capacity;
}

// The buffer freed last, kept for the next allocation that it can hold. The search of each file
// takes a buffer for its pieces and frees it at the file's end; the heap would give its pages
// back to the system at every free, and the next file's first read would fault each page in
// again, zeroed. Any thread may take or put back the one buffer.
class TSpareBuffer {
public:
  ~TSpareBuffer() { Free(kept.exchange(nullptr)); }

  // A buffer of at least `size` bytes, or nullptr when the spare (if any) is too small; that one
  // is freed, so that the allocation that follows does not come on top of it.
  char* Take(size_t size) {
    char* spare = kept.exchange(nullptr);
    if (spare != nullptr && CapacityOf(spare) < size) {
      Free(spare);
      spare = nullptr;
    }
    return spare;
  }

  void PutBack(char* bytes) {
    if (CapacityOf(bytes) > kLargestSpare) {
      Free(bytes);
      return;
    }
    Free(kept.exchange(bytes));
  }

  static void Free(char* bytes) {
    if (bytes != nullptr) {
      std::free(BlockOf(bytes));
    }
  }

private:
  std::atomic<char*> kept{nullptr};
};

TSpareBuffer spareBuffer;

} // namespace

// Windows's steady clock reads the performance counter, which is cheap there; the tick count
// would step by about 16 ms, too coarse for a 50 ms interval.
std::chrono::steady_clock::time_point CoarseSteadyNow() {
  return std::chrono::steady_clock::now();
}

void TByteBufferFree::operator()(char* bytes) const {
  if (bytes != nullptr) {
    spareBuffer.PutBack(bytes);
  }
}

// Large pages need a privilege that users rarely hold, so every buffer is of ordinary pages.
TByteBuffer AllocateByteBuffer(size_t size) {
  if (char* spare = spareBuffer.Take(size)) {
    return TByteBuffer(spare);
  }
  const size_t capacity = size > 0 ? size : 1;
  if (capacity > std::numeric_limits<size_t>::max() - kHeaderSize) {
    throw std::bad_alloc();
  }
  void* block = std::malloc(kHeaderSize + capacity);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  std::memcpy(block, &capacity, sizeof capacity);
  return TByteBuffer(static_cast<char*>(block) + kHeaderSize);
}
