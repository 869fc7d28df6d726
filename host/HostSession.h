// The host's side of the nine host functions for one run: its search-results list, main-window
// rectangle, open editors and modified flag, reported to a THostView as the plug-in calls them.
// Entry point: THostSession. Covered by tests/host/HostSessionTest.cpp.
#pragma once

#include "CommandLine.h"
#include "HostView.h"
#include "LineExcerpt.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillbox {

// How the host presents itself to the plug-in.
struct THostSetup {
  TMainWindowRect MainWindow;
  // File names as the host reports them; they need not name existing files.
  std::vector<std::string> OpenEditors;
  bool Modified = false;
  // How many chars of a hit's line the results list keeps (LineExcerpt); 0 keeps whole lines.
  int32_t LineWidth = 0;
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

  // A host whose user changes its editors or moves its main window tells the session, which
  // answers the plug-in's next calls with the new state.
  void SetOpenEditors(std::vector<std::string> names) { setup.OpenEditors = std::move(names); }
  void SetModified(bool modified) { setup.Modified = modified; }
  void SetMainWindow(const TMainWindowRect& rect) { setup.MainWindow = rect; }

  void ShowMessageBox(const std::string& text);
  void ShowErrorBox(const std::string& text);

  // A failure inside a host function cannot travel back through the plug-in's frames; it is
  // kept here and raised again once control is back in the host.
  void KeepFailure(std::exception_ptr failure);
  void RaiseKeptFailure();

  // The results that the view has not shown yet.
  const std::vector<TSearchResult>& PendingResults() const { return pendingResults; }
  uint32_t ParentWindow() const { return parentWindow; }
  int64_t HitsReported() const { return hitsReported; }
  bool AnyErrorBoxShown() const { return errorBoxes > 0; }
  // A message box other than the one that says a search found nothing: the window refused to
  // search ("Enter a search phrase", "No files are open" and the like).
  bool AnyRefusalShown() const { return refusals > 0; }

  // The session that the exported host functions serve; none outside a run.
  static THostSession* Current() { return current; }
  static void SetCurrent(THostSession* session) { current = session; }

private:
  const std::string* EditorName(int32_t index) const;
  void ShowPendingResults();

  // A text argument of a traced call, escaped only when the view records host calls.
  struct TTraceText {
    std::string_view Text;
  };
  static TTraceField ToField(int64_t number) { return NumberField(number); }
  static TTraceField ToField(TTraceText text) { return TextField(text.Text); }
  template <typename... TValues>
  void TraceCall(std::string_view name, TValues... values) {
    if (view.RecordsHostCalls()) {
      view.HostFunctionCalled(name, {ToField(values)...});
    }
  }

  THostSetup setup;
  THostView& view;
  TLineExcerpter excerpter;
  uint32_t parentWindow = 0;
  // The host's search-results list holds each hit until the view has shown it; from then on the
  // view's output is the list, so a search with millions of hits does not pile them up here.
  std::vector<TSearchResult> pendingResults;
  int64_t hitsReported = 0;
  int errorBoxes = 0;
  int refusals = 0;
  std::exception_ptr keptFailure;

  static inline THostSession* current = nullptr;
};

} // namespace quillbox
