// The default output of `quillbox find`: one FILE:LINE:COLUMN:TEXT line per hit on standard
// output, message boxes as "quillbox: TEXT" and error boxes as "quillbox: error: TEXT" on
// standard error, the hits of the results' own file left out. Entry point: TResultPrinter. Covered
// by tests/host/HostOutputTest.cpp.
#pragma once

#include "HostView.h"
#include "OutputFileFilter.h"

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace quillbox {

using TPrinterClock = std::function<std::chrono::steady_clock::time_point()>;

// Hits of the file that the results go to (isOutputFile) are not printed: a search of the folder
// that holds it would otherwise find its own output again and again, and the file would grow
// until the disk is full. The first of them is noted once. A write that fails raises EHostError;
// nothing more is written to standard output then.
//
// The printed lines are flushed to `out` when the search goes on without hits, before a note, at
// the end, and while hits keep coming at least every kFlushInterval, which the printer tells by
// the clock read once every kResultsPerClockRead results, not at each.
class TResultPrinter : public THostView {
public:
  static constexpr std::chrono::milliseconds kFlushInterval{100};
  static constexpr int64_t kResultsPerClockRead = 16;

  TResultPrinter(std::ostream& out, std::ostream& err, TOutputFileTest isOutputFile = {},
                 TPrinterClock clock = std::chrono::steady_clock::now)
      : out(out), err(err), outputFile(std::move(isOutputFile)), clock(std::move(clock)),
        lastFlush(this->clock()) {}

  bool RecordsHostCalls() const override { return false; }
  void HostFunctionCalled(std::string_view, std::initializer_list<TTraceField>) override {}
  void ShowNewResults(std::span<const TSearchResult> results) override;
  // The hits printed so far show before the search finds more.
  void SearchGoesOnWithoutHits() override;
  // Printed lines stay printed; a command line shows no main window to attach to.
  void ResultsCleared() override {}
  void ToolWindowAttached(uint32_t) override {}
  void WindowShown(const TWindowPlace&) override {}
  void MessageBoxShown(const std::string& text) override;
  void ErrorBoxShown(const std::string& text) override;
  // The warning label is the only state of the idle window that a command-line user would
  // otherwise never see.
  void FindReturned(const TIdleState& state) override;

private:
  void Note(const std::string& line);
  void WriteLines();
  void FlushWhenDue(size_t newResults);
  void Flush(std::chrono::steady_clock::time_point now);
  void CheckWritten();

  std::ostream& out;
  std::ostream& err;
  TOutputFileFilter outputFile;
  bool writeFailed = false;
  // The lines of one call, written at once; kept so that its buffer is reused.
  std::string lines;
  TPrinterClock clock;
  std::chrono::steady_clock::time_point lastFlush;
  int64_t resultsSinceClockRead = 0;
};

// "FILE:LINE:COLUMN:TEXT" with LINE counted from 1, as compilers and grep print positions, and
// the control bytes (but TAB) and DEL of FILE and TEXT as \xHH.
void WriteResultLine(std::ostream& out, const TSearchResult& result);
void AppendResultLine(std::string& out, const TSearchResult& result);

} // namespace quillbox
