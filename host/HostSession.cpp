// The host's side of the nine host functions for one run: its search-results list, main-window
// rectangle, open editors and modified flag, reported to a THostView as the plug-in calls them.
// Entry point: THostSession. Covered by tests/host/HostSessionTest.cpp.
#include "HostSession.h"

#include "plugins/Unit1Messages.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace quillbox {

THostSession::THostSession(THostSetup setup, THostView& view)
    : setup(std::move(setup)), view(view), excerpter(this->setup.LineWidth) {}

int32_t THostSession::SetParentToMainWin(uint32_t window) {
  TraceCall("qbSetParentToMainWin");
  parentWindow = window;
  view.ToolWindowAttached(window);
  return 1;
}

int32_t THostSession::GetMainWinPos(int32_t* rect) {
  TraceCall("qbGetMainWinPos");
  if (rect == nullptr) {
    return 0;
  }
  rect[0] = setup.MainWindow.Left;
  rect[1] = setup.MainWindow.Top;
  rect[2] = setup.MainWindow.Right;
  rect[3] = setup.MainWindow.Bottom;
  return 1;
}

int32_t THostSession::ClearSearchResults() {
  TraceCall("qbClearSearchResults");
  pendingResults.clear();
  view.ResultsCleared();
  return 1;
}

int32_t THostSession::GetEdCount() {
  const auto count = static_cast<int32_t>(
      std::min<size_t>(setup.OpenEditors.size(), std::numeric_limits<int32_t>::max()));
  TraceCall("qbGetEdCount", count);
  return count;
}

int32_t THostSession::FilesModified() {
  const int32_t modified = setup.Modified ? 1 : 0;
  TraceCall("qbFilesModified", modified);
  return modified;
}

const std::string* THostSession::EditorName(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= setup.OpenEditors.size()) {
    return nullptr;
  }
  return &setup.OpenEditors[static_cast<size_t>(index)];
}

int32_t THostSession::GetEdFileNameLen(int32_t index) {
  const std::string* name = EditorName(index);
  // An editor that does not exist has no name, which the plug-in reads as a length below 1.
  const auto length = name == nullptr ? 0
                                      : static_cast<int32_t>(std::min<size_t>(
                                            name->size(), std::numeric_limits<int32_t>::max() - 1));
  TraceCall("qbGetEdFileNameLen", index, length);
  return length;
}

int32_t THostSession::GetEdFileName(int32_t index, char* buffer, int32_t size) {
  TraceCall("qbGetEdFileName", index, size);
  if (buffer == nullptr || size < 1) {
    return 0;
  }
  const std::string* name = EditorName(index);
  const std::string empty;
  const std::string& text = name == nullptr ? empty : *name;
  // Never more than the buffer holds: the name is cut so that its NUL still fits.
  const size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return name == nullptr ? 0 : 1;
}

int32_t THostSession::AddSearchResult(const char* fileName, const char* lineText, int32_t column,
                                      int32_t line, int32_t length) {
  // The texts are valid only during the call, so the list keeps copies: of the line, only what
  // will be shown of it. The transcript records the text as it was handed over.
  TSearchResult result{fileName == nullptr ? "" : fileName,
                       excerpter.Excerpt(fileName, line, lineText, column), column, line, length};
  if (view.RecordsHostCalls() && view.RecordsHitsOf(result.FileName)) {
    TraceCall("qbAddSearchResult", TTraceText{result.FileName},
              TTraceText{lineText == nullptr ? "" : lineText}, column, line, length);
  }
  pendingResults.push_back(std::move(result));
  ++hitsReported;
  return 1;
}

// The plug-in calls it after every hit, and without one once about 50 ms have passed since its
// last call.
int32_t THostSession::AppProcessMessages() {
  TraceCall("qbAppProcessMessages");
  if (pendingResults.empty()) {
    view.SearchGoesOnWithoutHits();
  }
  ShowPendingResults();
  return 1;
}

// A box appears above a results list that is up to date.
void THostSession::ShowMessageBox(const std::string& text) {
  ShowPendingResults();
  if (text != form1::kNoResultsMessage) {
    ++refusals;
  }
  view.MessageBoxShown(text);
}

void THostSession::ShowErrorBox(const std::string& text) {
  ShowPendingResults();
  ++errorBoxes;
  view.ErrorBoxShown(text);
}

void THostSession::ShowPendingResults() {
  if (!pendingResults.empty()) {
    view.ShowNewResults(pendingResults);
    pendingResults.clear();
  }
}

void THostSession::KeepFailure(std::exception_ptr failure) {
  if (!keptFailure) {
    keptFailure = std::move(failure);
  }
}

void THostSession::RaiseKeptFailure() {
  if (keptFailure) {
    std::rethrow_exception(std::exchange(keptFailure, nullptr));
  }
}

} // namespace quillbox
