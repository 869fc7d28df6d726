// The default output of `quillbox find`: one FILE:LINE:COLUMN:TEXT line per hit on standard
// output, message boxes as "quillbox: TEXT" and error boxes as "quillbox: error: TEXT" on
// standard error. Entry point: TResultPrinter. Covered by tests/host/HostOutputTest.cpp.
#include "ResultPrinter.h"

namespace quillbox {

std::string ResultLine(const TSearchResult& result) {
  // The plug-in counts lines from 0; people and editors count them from 1.
  const int64_t displayLine = static_cast<int64_t>(result.Line) + 1;
  return result.FileName + ":" + std::to_string(displayLine) + ":" + std::to_string(result.Column) +
         ":" + result.LineText + "\n";
}

void TResultPrinter::ShowNewResults(std::span<const TSearchResult> results) {
  for (const TSearchResult& result : results) {
    out << ResultLine(result);
  }
  out << std::flush;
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
}

// Results printed so far go out first, so that a terminal shows both streams in event order.
void TResultPrinter::Note(const std::string& line) {
  out << std::flush;
  err << line << "\n" << std::flush;
}

} // namespace quillbox
