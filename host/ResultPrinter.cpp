// The default output of `quillbox find`: one FILE:LINE:COLUMN:TEXT line per hit on standard
// output, message boxes as "quillbox: TEXT" and error boxes as "quillbox: error: TEXT" on
// standard error. Entry point: TResultPrinter. Covered by tests/host/HostOutputTest.cpp.
#include "ResultPrinter.h"

#include "HostError.h"
#include "TraceText.h"

#include <charconv>
#include <iterator>
#include <string>

namespace quillbox {

namespace {

void AppendNumber(std::string& out, int64_t number) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
  out.append(digits, end);
}

} // namespace

void AppendResultLine(std::string& out, const TSearchResult& result) {
  // The plug-in counts lines from 0; people and editors count them from 1.
  const int64_t displayLine = static_cast<int64_t>(result.Line) + 1;
  // A name may hold control bytes too (a line feed would split the hit over two lines).
  AppendWithControlBytesEscaped(out, result.FileName);
  out += ':';
  AppendNumber(out, displayLine);
  out += ':';
  AppendNumber(out, result.Column);
  out += ':';
  AppendWithControlBytesEscaped(out, result.LineText);
  out += '\n';
}

void WriteResultLine(std::ostream& out, const TSearchResult& result) {
  std::string line;
  AppendResultLine(line, result);
  out << line;
}

// Hits stream while the search runs: a terminal receives each line at once (standard output is
// line-buffered there); a pipe or a file receives them in the large blocks of standard output's
// buffer, and at the flushes, so that a reader keeps up without one write per hit.
void TResultPrinter::ShowNewResults(std::span<const TSearchResult> results) {
  if (writeFailed) {
    return;
  }
  for (const TSearchResult& result : results) {
    if (outputFile.LeavesOut(result.FileName)) {
      if (const std::string note = outputFile.TakeNote(result.FileName); !note.empty()) {
        WriteLines();
        Note(note);
      }
      continue;
    }
    AppendResultLine(lines, result);
  }
  WriteLines();
  FlushWhenDue(results.size());
  CheckWritten();
}

void TResultPrinter::SearchGoesOnWithoutHits() {
  if (!writeFailed) {
    Flush(clock());
    CheckWritten();
  }
}

// A search reports millions of hits in a second: the clock is read for every so many of them.
void TResultPrinter::FlushWhenDue(size_t newResults) {
  resultsSinceClockRead += static_cast<int64_t>(newResults);
  if (resultsSinceClockRead < kResultsPerClockRead) {
    return;
  }
  resultsSinceClockRead = 0;
  if (const auto now = clock(); now - lastFlush >= kFlushInterval) {
    Flush(now);
  }
}

void TResultPrinter::Flush(std::chrono::steady_clock::time_point now) {
  out << std::flush;
  lastFlush = now;
}

// The lines of the results shown so far, in one write.
void TResultPrinter::WriteLines() {
  out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
  lines.clear();
}

void TResultPrinter::CheckWritten() {
  writeFailed = !out;
  RaiseIfWriteFailed(out);
}

void TResultPrinter::MessageBoxShown(const std::string& text) {
  Note("quillbox: " + text);
}

void TResultPrinter::ErrorBoxShown(const std::string& text) {
  Note("quillbox: error: " + text);
}

void TResultPrinter::FindReturned(const TIdleState& state) {
  if (!state.Warning.empty()) {
    Note("quillbox: " + state.Warning);
  }
  if (!writeFailed) {
    Flush(clock());
    CheckWritten();
  }
}

// Results printed so far go out first, so that a terminal shows both streams in event order.
void TResultPrinter::Note(const std::string& line) {
  if (!writeFailed) {
    Flush(clock());
  }
  err << line << "\n" << std::flush;
  if (!writeFailed) {
    CheckWritten();
  }
}

} // namespace quillbox
