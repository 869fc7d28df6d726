// The text of a hit's line read from the file itself, going on from the line read last.
// Entry point: TFileLineReader::Read. Covered by tests/host/FileLineReaderTest.cpp.
#include "FileLineReader.h"

#include "text/LineBreakRule.h"

#include <algorithm>
#include <cstdint>

namespace quillbox {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

} // namespace

bool TFileLineReader::OpenAtStart(const std::string& name) {
  file.reset(std::fopen(name.c_str(), "rb"));
  fileName = file ? name : std::string();
  line = 0;
  consumed = 0;
  lineEnded = false;
  fileEnded = false;
  afterCr = false;
  window.clear();
  windowFrom = 0;
  bufferStart = 0;
  bufferAt = bufferEnd = 0;
  if (!buffer) {
    buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
  }
  return file != nullptr;
}

// The buffer's bytes are read again from the place where the read stopped.
bool TFileLineReader::OpenWhereTheReadStopped() {
  file.reset(std::fopen(fileName.c_str(), "rb"));
  bufferStart += bufferAt;
  bufferAt = bufferEnd = 0;
#ifdef _WIN32
  const bool placed =
      file && _fseeki64(file.get(), static_cast<int64_t>(bufferStart), SEEK_SET) == 0;
#else
  const bool placed = file && fseeko(file.get(), static_cast<off_t>(bufferStart), SEEK_SET) == 0;
#endif
  if (!placed) {
    fileName.clear();
  }
  return placed;
}

bool TFileLineReader::Fill() {
  bufferStart += bufferEnd;
  bufferAt = 0;
  bufferEnd = std::fread(buffer.get(), 1, kBufferSize, file.get());
  return bufferEnd > 0;
}

// Reads on up to `count` chars of the current line, appending them to `into` when given, and
// stops at the line's end, whose break it reads too.
void TFileLineReader::Take(size_t count, std::string* into) {
  while (count > 0 && !lineEnded) {
    if (bufferAt == bufferEnd && !Fill()) {
      lineEnded = fileEnded = true;
      return;
    }
    if (afterCr) {
      afterCr = false;
      if (buffer[bufferAt] == '\n') {
        ++bufferAt;
        continue;
      }
    }
    const char* chars = buffer.get() + bufferAt;
    const size_t available = std::min(count, bufferEnd - bufferAt);
    const size_t run = static_cast<size_t>(
        std::find_if(chars, chars + available, line_break::IsBreakChar) - chars);
    if (into != nullptr) {
      into->append(chars, run);
    }
    bufferAt += run;
    consumed += run;
    count -= run;
    if (run < available) {
      afterCr = buffer[bufferAt] == '\r';
      ++bufferAt;
      lineEnded = true;
    }
  }
}

// False when the file ends before the line.
bool TFileLineReader::SkipToLine(int32_t target) {
  while (line < target) {
    Take(SIZE_MAX, nullptr);
    if (fileEnded) {
      return false;
    }
    ++line;
    consumed = 0;
    lineEnded = false;
    window.clear();
    windowFrom = 0;
  }
  return true;
}

std::optional<TFileLineReader::TStretch>
TFileLineReader::Read(const std::string& name, int32_t target, size_t from, size_t to) {
  const bool goesOn = !fileName.empty() && name == fileName &&
                      (target > line || (target == line && from >= windowFrom));
  if (target < 0 || !(goesOn ? OpenWhereTheReadStopped() : OpenAtStart(name))) {
    return std::nullopt;
  }
  // Closed again whatever the read gives.
  struct TCloseWhenDone {
    std::unique_ptr<std::FILE, TFileCloser>& file;
    ~TCloseWhenDone() { file.reset(); }
  } closeWhenDone{file};
  if (!SkipToLine(target)) {
    return std::nullopt;
  }
  if (from > consumed) {
    Take(from - consumed, nullptr);
    window.clear();
    windowFrom = consumed;
  } else {
    window.erase(0, from - windowFrom);
    windowFrom = from;
  }
  if (to > consumed) {
    Take(to - consumed, &window);
  }
  if (std::ferror(file.get())) {
    fileName.clear();
    return std::nullopt;
  }
  const size_t shown = std::min(window.size(), to > windowFrom ? to - windowFrom : 0);
  return TStretch{windowFrom, std::string_view(window).substr(0, shown), windowFrom + shown};
}

} // namespace quillbox
