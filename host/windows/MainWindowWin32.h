// The Windows host's main window, a small editor-like window for trying the plug-in by hand: the
// "File Find" command (menu and toolbar) calls plgShow, the results list fills while a search
// runs and opens a hit in the viewer, the open editors answer the plug-in's questions, the status
// bar says how each run ended, and closing the window frees the tool window. Entry points:
// TMainWindow, RunMainWindow. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#pragma once

#include "EscapeKeyWin32.h"
#include "HostSession.h"
#include "HostView.h"
#include "OpenEditorsPaneWin32.h"
#include "PluginLibrary.h"
#include "ResultViewerWin32.h"
#include "ResultsListWin32.h"
#include "SessionBinding.h"

#include <windows.h>

#include <optional>
#include <string>

namespace quillbox {

// The main window's commands (menu, toolbar and keys), and the first identifier of its open
// editors' controls (TOpenEditorsPane::TControl from there on).
enum TMainWindowId : int {
  kFileFindCommand = 100,
  kOpenEditorCommand,
  kCloseEditorCommand,
  kExitCommand,
  kNextResultCommand,
  kPreviousResultCommand,
  kEditorsFirstId = 200,
};

class TMainWindow : public THostView {
public:
  // Creates and shows the window at `place` (screen coordinates), without open editors; from
  // here on the exported host functions serve this window.
  TMainWindow(const TPluginLibrary& plugin, const RECT& place);
  ~TMainWindow() override;
  TMainWindow(const TMainWindow&) = delete;
  TMainWindow& operator=(const TMainWindow&) = delete;

  HWND Handle() const { return window; }
  THostSession& Session() { return session; }
  size_t ResultCount() const { return results.Count(); }
  TResultsList& Results() { return results; }
  const TResultViewer& Viewer() const { return viewer; }
  std::string StatusText() const;

  // Handles the window's messages until it has been closed; the quit code.
  int RunMessageLoop();

  // What the window shows of a run.
  bool RecordsHostCalls() const override { return false; }
  void HostFunctionCalled(std::string_view, std::initializer_list<TTraceField>) override {}
  void ShowNewResults(std::span<const TSearchResult> newResults) override;
  // The flush timer shows the rows that are waiting, with or without new ones.
  void SearchGoesOnWithoutHits() override {}
  void ResultsCleared() override;
  void ToolWindowAttached(uint32_t toolWindow) override;
  void WindowShown(const TWindowPlace&) override {}
  void MessageBoxShown(const std::string& text) override;
  void ErrorBoxShown(const std::string& text) override;
  // The run has ended: every row is shown and the status bar says how it ended.
  void FindReturned(const TIdleState&) override { EndRun(); }

private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool FilterMessage(MSG& message);
  bool MovesFocusWithTab(const MSG& message);
  void CreateControls();
  void CreateMenuBar();
  void CreateToolBar();
  void LayOut();
  void RunCommand(int id, int notification);
  // The "File Find" command: shows the tool window.
  void ShowFileFind();
  void SendEditorsToSession();
  void SendPlaceToSession();
  void ShowStatus(const std::string& text);
  std::string ResultCountText() const;
  void FlushResults();
  void EndRun();
  // How a run that ended without an error box ended: its failure, a stop, or its count.
  std::string RunEndText();
  // Esc during a run asks the tool window to stop it, wherever the focus is.
  void EscapePressed() noexcept;
  HWND ToolWindow() const;
  bool ToolWindowShown() const;
  void OpenFocusedResult();
  // F4 and Shift+F4: the next or the previous row of the results list, opened in the viewer.
  void OpenNeighbourResult(int step);
  // The viewer was closed: the focus goes back to the results list, on the hit's row.
  void ViewerClosed();
  void HandleTimer(UINT_PTR id);
  void ScheduleRestack();
  void Close();
  void Release();

  const TPluginLibrary& plugin;
  THostSession session;
  TCurrentSession current;
  HWND window = nullptr;
  HWND toolBar = nullptr;
  HWND statusBar = nullptr;
  HWND resultsLabel = nullptr;
  HFONT font = nullptr;
  HACCEL accelerators = nullptr;
  TOpenEditorsPane editors;
  TResultsList results;
  TResultViewer viewer;
  std::optional<TEscapeKeyWatch> escapeWatch;
  // A run is on from the plug-in's clearing of the list until the host's own loop has control
  // again (or the demo says that Find returned); errorShown: an error box ended it; stopAsked:
  // Esc was pressed during it; toolShownAtStart: the tool window was on the screen when it began.
  bool runActive = false;
  bool errorShown = false;
  bool stopAsked = false;
  bool toolShownAtStart = false;
  bool flushPending = false;
  int restackChecksLeft = 0;
  // A menu of the menu bar has closed since the last restack.
  bool menuClosed = false;
};

// The main window for a person at the screen: loads the plug-in beside the executable, runs the
// window until it is closed; the exit status.
int RunMainWindow();

} // namespace quillbox
