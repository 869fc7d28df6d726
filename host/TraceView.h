// The --trace transcript: one line per event, in the order the events happen; a write that fails
// raises EHostError. Entry point: TTraceView. Covered by tests/host/HostOutputTest.cpp.
#pragma once

#include "HostView.h"

#include <ostream>

namespace quillbox {

class TTraceView : public THostView {
public:
  explicit TTraceView(std::ostream& out) : out(out) {}

  bool RecordsHostCalls() const override { return true; }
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
  bool writeFailed = false;
};

} // namespace quillbox
