// The text of a hit's line read from the file itself, for a hit that lies past the end of the
// text the plug-in handed over (which, as a C string, ends at the line's first NUL).
// Entry point: TFileLineReader::Read. Covered by tests/host/FileLineReaderTest.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillbox {

// Lines end as the plug-in counts them: at CR LF, a lone CR or a lone LF; a break at the very end
// of the file is followed by one more, empty, line. The hits of a file come in ascending lines,
// and on one line in ascending columns, so the reader goes on from where it stopped and keeps
// only the stretch of the line last asked for: the hits of a file cost one read of it, also on a
// line of gigabytes. An earlier line, an earlier stretch or another file starts from the file's
// start again. The file is closed between reads, and opened again where the read stopped: the
// host holds no file of a run open (on Windows, an open file cannot be deleted).
class TFileLineReader {
public:
  // Chars of a line from its char `From` (from 0) on; LineLength is the number of the line's
  // chars known, from its start to the end of Bytes, which is the line's length when the line
  // ends there.
  struct TStretch {
    size_t From = 0;
    std::string_view Bytes;
    size_t LineLength = 0;
  };

  // Chars `from` to `to` (past the last) of line `line` (from 0) of the file, fewer where the
  // line ends first; none when the file cannot be opened or read, or has no such line. The view
  // stays valid until the next call.
  std::optional<TStretch> Read(const std::string& fileName, int32_t line, size_t from, size_t to);

private:
  struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  bool OpenAtStart(const std::string& fileName);
  bool OpenWhereTheReadStopped();
  bool Fill();
  void Take(size_t count, std::string* into);
  bool SkipToLine(int32_t line);

  std::unique_ptr<std::FILE, TFileCloser> file;
  // The file whose read the state below describes; empty when there is none.
  std::string fileName;
  // Invariant: the read stands `consumed` chars into line `line`, or past its break once
  // lineEnded; `window` holds the line's chars from windowFrom up to where the read stands.
  int32_t line = 0;
  size_t consumed = 0;
  bool lineEnded = false;
  bool fileEnded = false;
  bool afterCr = false; // the last break was a CR, whose LF may come next
  std::string window;
  size_t windowFrom = 0;
  std::unique_ptr<char[]> buffer;
  uint64_t bufferStart = 0; // the file place of buffer[0]
  size_t bufferAt = 0;
  size_t bufferEnd = 0;
};

} // namespace quillbox
