// The main window's search-results list: a list view in report mode with the columns File, Line,
// Column and Text, which reads its rows from the results it keeps (an owner-data list, so that
// a million hits cost no million list items). New rows wait until Flush, so that a search with
// many hits repaints the list a few times a second rather than once per hit. Entry point:
// TResultsList. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#pragma once

#include "HostView.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillbox {

// How many chars of a hit's line a row keeps: the stretch around the hit (LineExcerpt), so that a
// hit on a line of megabytes costs no more than one on a short line. The list view draws at most
// 259 chars of a cell; these and the two cut marks fit.
inline constexpr int32_t kRowTextWidth = 240;

class TResultsList {
public:
  // The columns, from the left.
  enum TColumn : int { kFileColumn, kLineColumn, kColumnColumn, kTextColumn };

  void Create(HWND parent, int id, HFONT font);
  void Move(int left, int top, int width, int height);
  HWND Handle() const { return list; }
  // Keeps the rows; the list shows them at the next Flush.
  void Append(std::span<const TSearchResult> results);
  // Shows the rows kept since the last flush; false when there were none.
  bool Flush();
  // Empties the list at once.
  void Clear();
  // Every row kept, shown or not.
  size_t Count() const { return results.size(); }
  // The row that has the list's focus (the one a double-click or Enter acts on), or none; and
  // its index.
  const TSearchResult* FocusedRow() const;
  std::optional<size_t> FocusedIndex() const;
  // The rows on the screen, and one of them.
  size_t ShownCount() const { return shownCount; }
  const TSearchResult& Row(size_t index) const { return results[index]; }
  // Gives a shown row the list's focus and selection, scrolled into view.
  void FocusRow(size_t index);
  // Answers the list view's request for the text of one cell (LVN_GETDISPINFOA).
  void FillCell(NMLVDISPINFOA& request) const;

private:
  void SyncRowCount();

  HWND list = nullptr;
  std::vector<TSearchResult> results;
  size_t shownCount = 0;
};

} // namespace quillbox
