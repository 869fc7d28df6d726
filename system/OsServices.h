// The operating-system services that the plug-in uses, behind one narrow interface: wildcard
// enumeration of a folder, the file-exists test, shared reading of a file, in order and by
// place, memory for a file's bytes, and a cheap clock. OsServicesPosix.cpp and OsServicesWin32.cpp
// implement it, one of them chosen by the build.
// Entry points: FindMatchingEntries, TSharedFileReader, AllocateByteBuffer, CoarseSteadyNow. Tests:
// tests/system/OsServicesTest.cpp
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The separator between folder names in a path, the one the platform's own paths use, and every
// char that the platform takes as one: Windows reads "/" as a separator too.
#ifdef _WIN32
constexpr char PathDelimiter = '\\';
constexpr const char* PathDelimiters = "\\/";
#else
constexpr char PathDelimiter = '/';
constexpr const char* PathDelimiters = "/";
#endif

struct TByteBufferFree {
  void operator()(char* bytes) const;
};
using TByteBuffer = std::unique_ptr<char[], TByteBufferFree>;

// Memory for `size` bytes, left as it comes. A large buffer is one that a file's bytes fill for
// the first time: where the system can, it is backed by huge pages, which saves a page fault for
// every 4 KiB of the first fill. Raises std::bad_alloc when there is not enough memory.
TByteBuffer AllocateByteBuffer(size_t size);

class EFOpenError : public std::runtime_error {
public:
  explicit EFOpenError(const std::string& fileName)
      : std::runtime_error("Cannot open file " + fileName) {}
};

class EReadError : public std::runtime_error {
public:
  explicit EReadError(const std::string& fileName)
      : std::runtime_error("Stream read error: " + fileName) {}
};

// A file, or a line of it, is longer than a text's int positions can count.
class EFileTooLarge : public std::runtime_error {
public:
  explicit EFileTooLarge(const std::string& fileName)
      : std::runtime_error("File too large to search: " + fileName) {}
};

// How many of `capacity` bytes from place `offset` lie before the end of a file that had `size`
// bytes when it was opened. A size of 0 is also what a file reports that tells none (such as
// those of /proc, whose bytes are made as they are read): such a file is read to its end. An
// empty file ends at its first read, right after it was opened.
inline size_t BytesBeforeEnd(uint64_t offset, size_t capacity, size_t size) {
  if (size == 0) {
    return capacity;
  }
  return offset >= size ? 0 : static_cast<size_t>(std::min<uint64_t>(capacity, size - offset));
}

// Memory ran out while a file was searched; names the file, which a bare std::bad_alloc does not.
class EOutOfMemory : public std::runtime_error {
public:
  explicit EOutOfMemory(const std::string& fileName)
      : std::runtime_error("Out of memory while searching file " + fileName) {}
};

struct TDirectoryEntry {
  std::string Name; // the bare name, without a folder part
  bool IsDirectory; // also for a link to a directory
};

// The entries of the folder named by the pattern's folder part (the current folder when it has
// none) whose names match its last part with Windows's wildcard rules (on Windows the system's
// own, 8.3 names included), in the file system's order, every kind of entry included. A pattern
// that matches nothing, or whose folder does not exist or cannot be read, gives no entries; that is
// no error.
std::vector<TDirectoryEntry> FindMatchingEntries(const std::string& pattern);

// A steady clock to a few milliseconds that costs a fraction of steady_clock::now to read, for
// intervals of tens of milliseconds that a search checks after every hit. Its readings compare
// only with each other.
std::chrono::steady_clock::time_point CoarseSteadyNow();

// True when the name denotes an existing file that is not a directory.
bool FileExists(const std::string& name);

// A regular file (on Windows, a file on a disk) opened for reading while others may read and
// write it, read in order and by place, up to the size it had when it was opened: a file that
// grows while it is searched (a log, or the very file that the results go to) is searched as it
// was then, and its search ends. Raises EFOpenError when the file cannot be opened or is anything
// else (a directory, a device, a pipe), and EReadError, naming it, when reading fails.
class TSharedFileReader {
public:
  explicit TSharedFileReader(const std::string& fileName);
  ~TSharedFileReader();
  TSharedFileReader(const TSharedFileReader&) = delete;
  TSharedFileReader& operator=(const TSharedFileReader&) = delete;

  // The size the file had when it was opened (0 when it reported none), where reads end
  // (BytesBeforeEnd). A file that shrinks since ends earlier.
  size_t SizeAtOpening() const { return sizeAtOpening; }
  // Reads up to `capacity` bytes into `into`; 0 at the end of the file.
  size_t Read(char* into, size_t capacity);
  // Reads up to `capacity` bytes from place `offset` of the file, without moving the place that
  // Read goes on from; fewer (0 at the end of the file) when the file ends before.
  size_t ReadAt(size_t offset, char* into, size_t capacity);

private:
  std::string fileName;
  intptr_t handle; // a file descriptor on POSIX, a HANDLE on Windows
  size_t sizeAtOpening = 0;
  // Where Read goes on from; on Windows, whether a read at a place has moved the file pointer
  // away from it since.
  uint64_t readPlace = 0;
  bool pointerMoved = false;
};
