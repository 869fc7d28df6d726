// The main window's search-results list: a list view in report mode with the columns File, Line,
// Column and Text, which reads its rows from the results it keeps (an owner-data list, so that
// a million hits cost no million list items). Entry point: TResultsList. Covered by
// tests/host/MainWindowDemoTest.cpp.
#pragma once

#include "HostView.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <span>
#include <vector>

namespace quillbox {

class TResultsList {
public:
  void Create(HWND parent, int id, HFONT font);
  void Move(int left, int top, int width, int height);
  void Append(std::span<const TSearchResult> results);
  void Clear();
  size_t Count() const { return results.size(); }
  // Answers the list view's request for the text of one cell (LVN_GETDISPINFOA).
  void FillCell(NMLVDISPINFOA& request) const;

private:
  void SyncRowCount();

  HWND list = nullptr;
  std::vector<TSearchResult> results;
};

} // namespace quillbox
