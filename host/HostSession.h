// The host's side of the nine host functions for one run: its search-results list, main-window
// rectangle, open editors and modified flag, reported to a THostView as the plug-in calls them.
// Entry point: THostSession. Covered by tests/host/HostSessionTest.cpp.
#pragma once

#include "CommandLine.h"
#include "HostView.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace quillbox {

// How the host presents itself to the plug-in.
struct THostSetup {
  TMainWindowRect MainWindow;
  // File names as the host reports them; they need not name existing files.
  std::vector<std::string> OpenEditors;
  bool Modified = false;
};

class THostSession {
public:
  THostSession(THostSetup setup, THostView& view);

  // The host functions, each named after the one it implements. Results that the plug-in does
  // not read are 1 when the call did its work and 0 when it refused bad arguments.
  int32_t SetParentToMainWin(uint32_t window);
  int32_t GetMainWinPos(int32_t* rect);
  int32_t ClearSearchResults();
  int32_t GetEdCount();
  int32_t FilesModified();
  int32_t GetEdFileNameLen(int32_t index);
  int32_t GetEdFileName(int32_t index, char* buffer, int32_t size);
  int32_t AddSearchResult(const char* fileName, const char* lineText, int32_t column, int32_t line,
                          int32_t length);
  int32_t AppProcessMessages();

  void ShowMessageBox(const std::string& text);
  void ShowErrorBox(const std::string& text);

  // A failure inside a host function cannot travel back through the plug-in's frames; it is
  // kept here and raised again once control is back in the host.
  void KeepFailure(std::exception_ptr failure);
  void RaiseKeptFailure();

  const std::vector<TSearchResult>& Results() const { return results; }
  uint32_t ParentWindow() const { return parentWindow; }
  int64_t HitsReported() const { return hitsReported; }
  bool AnyErrorBoxShown() const { return errorBoxes > 0; }

  // The session that the exported host functions serve; none outside a run.
  static THostSession* Current() { return current; }
  static void SetCurrent(THostSession* session) { current = session; }

private:
  const std::string* EditorName(int32_t index) const;
  void ShowPendingResults();

  THostSetup setup;
  THostView& view;
  uint32_t parentWindow = 0;
  std::vector<TSearchResult> results;
  // Invariant: results[0, shownResults) have been handed to the view.
  size_t shownResults = 0;
  int64_t hitsReported = 0;
  int errorBoxes = 0;
  std::exception_ptr keptFailure;

  static inline THostSession* current = nullptr;
};

} // namespace quillbox
