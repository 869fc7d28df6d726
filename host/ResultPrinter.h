// The default output of `quillbox find`: one FILE:LINE:COLUMN:TEXT line per hit on standard
// output, message boxes as "quillbox: TEXT" and error boxes as "quillbox: error: TEXT" on
// standard error, the hits of the results' own file left out. Entry point: TResultPrinter. Covered
// by tests/host/HostOutputTest.cpp.
#pragma once

#include "HostView.h"

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace quillbox {

// Whether a file name names the file that the results are written to.
using TOutputFileTest = std::function<bool(const std::string& fileName)>;

// Hits of the file that the results go to (isOutputFile) are not printed: a search of the folder
// that holds it would otherwise find its own output again and again, and the file would grow
// until the disk is full. The first of them is noted once. A write that fails raises EHostError;
// nothing more is written to standard output then.
class TResultPrinter : public THostView {
public:
  TResultPrinter(std::ostream& out, std::ostream& err, TOutputFileTest isOutputFile = {})
      : out(out), err(err), isOutputFile(std::move(isOutputFile)) {}

  bool RecordsHostCalls() const override { return false; }
  void HostFunctionCalled(std::string_view, std::initializer_list<TTraceField>) override {}
  void ShowNewResults(std::span<const TSearchResult> results) override;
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
  bool IsOutputFile(const std::string& fileName);
  void CheckWritten();

  std::ostream& out;
  std::ostream& err;
  TOutputFileTest isOutputFile;
  // The last file name tested and its answer: hits come file by file.
  std::string testedName;
  bool testedIsOutput = false;
  bool outputFileNoted = false;
  bool writeFailed = false;
  // The lines of one call, written at once; kept so that its buffer is reused.
  std::string lines;
  std::chrono::steady_clock::time_point lastFlush = std::chrono::steady_clock::now();
};

// "FILE:LINE:COLUMN:TEXT" with LINE counted from 1, as compilers and grep print positions, and
// TEXT's control bytes (but TAB) and DEL as \xHH.
void WriteResultLine(std::ostream& out, const TSearchResult& result);
void AppendResultLine(std::string& out, const TSearchResult& result);

} // namespace quillbox
