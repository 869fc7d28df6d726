// The operating-system services on POSIX: readdir with Windows's wildcard rules, stat, plain
// and positioned reads of a file, and buffers advised onto huge pages. Entry points:
// FindMatchingEntries, TSharedFileReader, AllocateByteBuffer. Tests:
// tests/system/OsServicesTest.cpp
#include "system/OsServices.h"

#include "system/WildcardMatch.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TDirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// readdir tells the kind of most entries; a link (or a file system that does not say) is asked
// with stat, which follows links, so a link to a directory counts as a directory. A dangling link
// is no directory.
bool IsDirectoryEntry(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_DIR) {
    return true;
  }
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
    return false;
  }
  struct stat info {};
  return stat((folder + entry.d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::vector<TDirectoryEntry> FindMatchingEntries(const std::string& pattern) {
  std::vector<TDirectoryEntry> entries;
  const size_t lastDelimiter = pattern.rfind(PathDelimiter);
  // folder keeps its trailing delimiter, so an entry's path is folder + name.
  const std::string folder =
      lastDelimiter == std::string::npos ? "" : pattern.substr(0, lastDelimiter + 1);
  const std::string mask = pattern.substr(folder.size());
  if (mask.empty()) {
    return entries;
  }
  std::unique_ptr<DIR, TDirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (dir == nullptr) {
    return entries;
  }
  while (const dirent* entry = readdir(dir.get())) {
    if (MatchesWildcard(entry->d_name, mask)) {
      entries.push_back(TDirectoryEntry{entry->d_name, IsDirectoryEntry(folder, *entry)});
    }
  }
  return entries;
}

bool FileExists(const std::string& name) {
  struct stat info {};
  return !name.empty() && stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// POSIX files carry no sharing modes: opening for reading never keeps others from reading or
// writing. Only a regular file opens, as on Windows, which opens only files on a disk: a device
// such as /dev/zero would give bytes without end, and a named pipe may never end either. Opening
// does not wait, since a named pipe without a writer would otherwise block the open for good;
// the regular file is then read as usual.
TSharedFileReader::TSharedFileReader(const std::string& fileName)
    : fileName(fileName), handle(open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
  if (handle < 0) {
    throw EFOpenError(fileName);
  }
  struct stat info {};
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(handle);
    throw EFOpenError(fileName);
  }
  fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  // fstat, needed anyway to refuse what is not a regular file, has told the size.
  sizeAtOpening = static_cast<size_t>(info.st_size > 0 ? info.st_size : 0);
}

TSharedFileReader::~TSharedFileReader() {
  close(handle);
}

size_t TSharedFileReader::Read(char* into, size_t capacity) {
  const size_t wanted = BytesBeforeEnd(readPlace, capacity, sizeAtOpening);
  if (wanted == 0) {
    return 0;
  }
  for (;;) {
    const ssize_t got = read(handle, into, wanted);
    if (got >= 0) {
      readPlace += static_cast<uint64_t>(got);
      return static_cast<size_t>(got);
    }
    if (errno != EINTR) {
      throw EReadError(fileName);
    }
  }
}

// pread reads at a place without moving the file's own position, so Read goes on undisturbed.
size_t TSharedFileReader::ReadAt(size_t offset, char* into, size_t capacity) {
  const size_t wanted = BytesBeforeEnd(offset, capacity, sizeAtOpening);
  if (wanted == 0) {
    return 0;
  }
  for (;;) {
    const ssize_t got = pread(handle, into, wanted, static_cast<off_t>(offset));
    if (got >= 0) {
      return static_cast<size_t>(got);
    }
    if (errno != EINTR) {
      throw EReadError(fileName);
    }
  }
}

namespace {

// Huge pages are 2 MiB on the usual processors; a buffer of a few of them is worth the advice.
constexpr size_t kHugePageSize = size_t{2} << 20;
constexpr size_t kSmallestHugeBuffer = 4 * kHugePageSize;

} // namespace

// The coarse monotonic clock is the kernel's last tick, read from shared memory without a time
// stamp counter read: a few nanoseconds against some tens in a virtual machine.
std::chrono::steady_clock::time_point CoarseSteadyNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  const auto sinceStart = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(sinceStart));
}

void TByteBufferFree::operator()(char* bytes) const {
  std::free(bytes);
}

// A large buffer is aligned to huge pages and spans whole ones, so that the system can back all of
// it with them; the advice is only that, and where the system ignores it the buffer stays usable.
TByteBuffer AllocateByteBuffer(size_t size) {
  void* bytes = nullptr;
  if (size >= kSmallestHugeBuffer) {
    const size_t spanned = (size + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    bytes = std::aligned_alloc(kHugePageSize, spanned);
    if (bytes != nullptr) {
      madvise(bytes, spanned, MADV_HUGEPAGE);
    }
  } else {
    bytes = std::malloc(size > 0 ? size : 1);
  }
  if (bytes == nullptr) {
    throw std::bad_alloc();
  }
  return TByteBuffer(static_cast<char*>(bytes));
}
