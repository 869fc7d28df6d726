// The default output of `quillbox find`: one FILE:LINE:COLUMN:TEXT line per hit on standard
// output, message boxes as "quillbox: TEXT" and error boxes as "quillbox: error: TEXT" on
// standard error. Entry point: TResultPrinter. Covered by tests/host/HostOutputTest.cpp.
#pragma once

#include "HostView.h"

#include <chrono>
#include <ostream>

namespace quillbox {

class TResultPrinter : public THostView {
public:
  TResultPrinter(std::ostream& out, std::ostream& err) : out(out), err(err) {}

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

  std::ostream& out;
  std::ostream& err;
  std::chrono::steady_clock::time_point lastFlush = std::chrono::steady_clock::now();
};

// "FILE:LINE:COLUMN:TEXT" with LINE counted from 1, as compilers and grep print positions, and
// TEXT's control bytes (but TAB) and DEL as \xHH.
void WriteResultLine(std::ostream& out, const TSearchResult& result);

} // namespace quillbox
