// The --trace transcript: one line per event, in the order the events happen, the hits of its own
// output file left out with a note; a write that fails raises EHostError. Entry point:
// TTraceView. Covered by tests/host/HostOutputTest.cpp.
#pragma once

#include "HostView.h"
#include "OutputFileFilter.h"

#include <ostream>

namespace quillbox {

class TTraceView : public THostView {
public:
  explicit TTraceView(std::ostream& out) : TTraceView(out, out, {}) {}
  // Notes go to `err`; the hits of the file that isOutputFile names are not recorded.
  TTraceView(std::ostream& out, std::ostream& err, TOutputFileTest isOutputFile)
      : out(out), err(err), outputFile(std::move(isOutputFile)) {}

  bool RecordsHostCalls() const override { return true; }
  bool RecordsHitsOf(const std::string& fileName) override;
  void HostFunctionCalled(std::string_view name,
                          std::initializer_list<TTraceField> fields) override;
  // The transcript records the qbAppProcessMessages call itself, not what it displays.
  void ShowNewResults(std::span<const TSearchResult>) override {}
  void SearchGoesOnWithoutHits() override {}
  void ResultsCleared() override {}
  void ToolWindowAttached(uint32_t) override {}
  void WindowShown(const TWindowPlace& place) override;
  void MessageBoxShown(const std::string& text) override;
  void ErrorBoxShown(const std::string& text) override;
  void FindReturned(const TIdleState& state) override;

private:
  void Write(const std::string& line);

  std::ostream& out;
  std::ostream& err;
  TOutputFileFilter outputFile;
  bool writeFailed = false;
};

} // namespace quillbox
