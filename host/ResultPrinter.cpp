// The default output of `quillbox find`: one FILE:LINE:COLUMN:TEXT line per hit on standard
// output, message boxes as "quillbox: TEXT" and error boxes as "quillbox: error: TEXT" on
// standard error. Entry point: TResultPrinter. Covered by tests/host/HostOutputTest.cpp.
#include "ResultPrinter.h"

#include "HostError.h"
#include "TraceText.h"

#include <string>

namespace quillbox {

void WriteResultLine(std::ostream& out, const TSearchResult& result) {
  // The plug-in counts lines from 0; people and editors count them from 1.
  const int64_t displayLine = static_cast<int64_t>(result.Line) + 1;
  // One buffer for the whole line, sized for it unless the text needs escapes.
  constexpr size_t kNumbersRoom = 48;
  std::string line;
  line.reserve(result.FileName.size() + result.LineText.size() + kNumbersRoom);
  line += result.FileName;
  line += ':';
  line += std::to_string(displayLine);
  line += ':';
  line += std::to_string(result.Column);
  line += ':';
  AppendWithControlBytesEscaped(line, result.LineText);
  line += '\n';
  out << line;
}

// Hits stream while the search runs: a terminal receives each line at once (standard output is
// line-buffered there); a pipe or a file receives them in blocks, and at least every 100 ms, so
// that a reader keeps up without one write per hit.
void TResultPrinter::ShowNewResults(std::span<const TSearchResult> results) {
  if (writeFailed) {
    return;
  }
  for (const TSearchResult& result : results) {
    if (IsOutputFile(result.FileName)) {
      if (!outputFileNoted) {
        outputFileNoted = true;
        Note("quillbox: note: the hits in '" + result.FileName +
             "' are left out: the results are written to that file");
      }
      continue;
    }
    WriteResultLine(out, result);
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush >= std::chrono::milliseconds(100)) {
    out << std::flush;
    lastFlush = now;
  }
  CheckWritten();
}

bool TResultPrinter::IsOutputFile(const std::string& fileName) {
  if (!isOutputFile) {
    return false;
  }
  if (fileName != testedName) {
    testedName = fileName;
    testedIsOutput = isOutputFile(fileName);
  }
  return testedIsOutput;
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
    out << std::flush;
    CheckWritten();
  }
}

// Results printed so far go out first, so that a terminal shows both streams in event order.
void TResultPrinter::Note(const std::string& line) {
  if (!writeFailed) {
    out << std::flush;
  }
  err << line << "\n" << std::flush;
  if (!writeFailed) {
    CheckWritten();
  }
}

} // namespace quillbox
