// What the host shows of one run: the interface that the trace and the plain result output
// implement. Entry point: THostView. Covered by tests/host/HostOutputTest.cpp.
#pragma once

#include "TraceText.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace quillbox {

// One entry of the host's search-results list, as the plug-in handed it over.
struct TSearchResult {
  std::string FileName;
  std::string LineText;
  int32_t Column = 0;
  int32_t Line = 0;
  int32_t Length = 0;
};

struct TWindowPlace {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// The tool window's state once a click on Find has returned.
struct TIdleState {
  std::string FormCaption;
  std::string FindCaption;
  bool FindEnabled = false;
  std::string Warning;
};

class THostView {
public:
  virtual ~THostView() = default;
  // Whether HostFunctionCalled wants the calls; the host skips formatting them otherwise.
  virtual bool RecordsHostCalls() const = 0;
  // Whether the calls that report a hit of the file are recorded (of a view that records host
  // calls): a transcript leaves out those of the file it is written to.
  virtual bool RecordsHitsOf(const std::string&) { return true; }
  // A host function as the plug-in called it, with its arguments or result.
  virtual void HostFunctionCalled(std::string_view name,
                                  std::initializer_list<TTraceField> fields) = 0;
  // Results that arrived since the host last processed its messages.
  virtual void ShowNewResults(std::span<const TSearchResult> results) = 0;
  // The host processed its messages without a new result: the search goes on, about 50 ms after
  // its last hit or its last such call.
  virtual void SearchGoesOnWithoutHits() = 0;
  // The plug-in emptied the results list.
  virtual void ResultsCleared() = 0;
  // The plug-in attached its tool window to the main window.
  virtual void ToolWindowAttached(uint32_t window) = 0;
  virtual void WindowShown(const TWindowPlace& place) = 0;
  virtual void MessageBoxShown(const std::string& text) = 0;
  virtual void ErrorBoxShown(const std::string& text) = 0;
  virtual void FindReturned(const TIdleState& state) = 0;
};

} // namespace quillbox
