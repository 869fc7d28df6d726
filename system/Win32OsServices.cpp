// The operating-system services on Windows: FindFirstFileA/FindNextFileA with the system's own
// wildcard rules, GetFileAttributesA, and reads through a handle that shares reading and
// writing, and buffers of plain memory. Entry points: FindMatchingEntries, TSharedFileReader,
// AllocateByteBuffer.
// Tests: tests/system/OsServicesTest.cpp
#include "system/OsServices.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <windows.h>

namespace {

HANDLE AsHandle(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

struct TFindCloser {
  HANDLE find;
  ~TFindCloser() { FindClose(find); }
};

} // namespace

std::vector<TDirectoryEntry> FindMatchingEntries(const std::string& pattern) {
  std::vector<TDirectoryEntry> entries;
  WIN32_FIND_DATAA found{};
  const HANDLE find = FindFirstFileA(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    return entries;
  }
  const TFindCloser closer{find};
  do {
    // A link or junction to a folder carries the directory attribute too.
    const bool isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entries.push_back(TDirectoryEntry{found.cFileName, isDirectory});
  } while (FindNextFileA(find, &found));
  return entries;
}

bool FileExists(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return !name.empty() && attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Others may go on reading and writing the file while it is read. A folder does not open
// without backup semantics, and a device or pipe (CON, a named pipe) is no file: reading it
// could wait for good, so it fails to open as well.
TSharedFileReader::TSharedFileReader(const std::string& fileName)
    : fileName(fileName), handle(reinterpret_cast<intptr_t>(CreateFileA(
                              fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {
  if (AsHandle(handle) == INVALID_HANDLE_VALUE) {
    throw EFOpenError(fileName);
  }
  LARGE_INTEGER size{};
  if (GetFileType(AsHandle(handle)) != FILE_TYPE_DISK || !GetFileSizeEx(AsHandle(handle), &size)) {
    CloseHandle(AsHandle(handle));
    throw EFOpenError(fileName);
  }
  sizeHint = static_cast<size_t>(std::max<LONGLONG>(size.QuadPart, 0));
}

TSharedFileReader::~TSharedFileReader() {
  CloseHandle(AsHandle(handle));
}

size_t TSharedFileReader::Read(char* into, size_t capacity) {
  // ReadFile takes a 32-bit count; a shorter read is a valid answer to a larger request.
  const DWORD request = static_cast<DWORD>(std::min<size_t>(capacity, 1u << 30));
  DWORD got = 0;
  if (!ReadFile(AsHandle(handle), into, request, &got, nullptr)) {
    throw EReadError(fileName);
  }
  return got;
}

// A read at a place moves the file pointer of a synchronous handle, so the pointer that Read goes
// on from is put back afterwards.
size_t TSharedFileReader::ReadAt(size_t offset, char* into, size_t capacity) {
  LARGE_INTEGER readFrom{};
  if (!SetFilePointerEx(AsHandle(handle), LARGE_INTEGER{}, &readFrom, FILE_CURRENT)) {
    throw EReadError(fileName);
  }
  const DWORD request = static_cast<DWORD>(std::min<size_t>(capacity, 1u << 30));
  const auto place = static_cast<uint64_t>(offset);
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(place);
  at.OffsetHigh = static_cast<DWORD>(place >> 32);
  DWORD got = 0;
  const bool read = ReadFile(AsHandle(handle), into, request, &got, &at) != 0;
  const bool endOfFile = !read && GetLastError() == ERROR_HANDLE_EOF;
  if (!SetFilePointerEx(AsHandle(handle), readFrom, nullptr, FILE_BEGIN) || (!read && !endOfFile)) {
    throw EReadError(fileName);
  }
  return endOfFile ? 0 : got;
}

void TByteBufferFree::operator()(char* bytes) const {
  std::free(bytes);
}

// Large pages need a privilege that users rarely hold, so every buffer is of ordinary pages.
TByteBuffer AllocateByteBuffer(size_t size) {
  void* bytes = std::malloc(size > 0 ? size : 1);
  if (bytes == nullptr) {
    throw std::bad_alloc();
  }
  return TByteBuffer(static_cast<char*>(bytes));
}
