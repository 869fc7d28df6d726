// The main window's search-results list: a list view in report mode with the columns File, Line,
// Column and Text, which reads its rows from the results it keeps (an owner-data list, so that
// a million hits cost no million list items). New rows wait until Flush. Entry point:
// TResultsList. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#include "ResultsListWin32.h"

#include "HostError.h"
#include "ResultFileText.h"
#include "TraceText.h"

#include <string>

namespace quillbox {

namespace {

using enum TResultsList::TColumn;

void AddColumn(HWND list, int index, const char* title, int width, int alignment) {
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
  column.fmt = alignment;
  column.cx = width;
  column.pszText = const_cast<char*>(title);
  column.iSubItem = index;
  SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
}

// What a cell shows; the line is counted from 1, as people and editors count lines.
std::string CellText(const TSearchResult& result, int column) {
  switch (column) {
  case kFileColumn:
    return FileColumnText(result.FileName);
  case kLineColumn:
    return std::to_string(static_cast<int64_t>(result.Line) + 1);
  case kColumnColumn:
    return std::to_string(result.Column);
  default:
    // A list cell ends at a NUL, and other control bytes show as boxes: all show as \xHH, as the
    // command line prints them.
    return EscapedControlBytes(result.LineText);
  }
}

} // namespace

void TResultsList::Create(HWND parent, int id, HFONT font) {
  list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                             LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                         0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleA(nullptr), nullptr);
  if (list == nullptr) {
    throw EHostError("cannot create the results list");
  }
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  AddColumn(list, kFileColumn, "File", 280, LVCFMT_LEFT);
  AddColumn(list, kLineColumn, "Line", 60, LVCFMT_RIGHT);
  AddColumn(list, kColumnColumn, "Column", 60, LVCFMT_RIGHT);
  AddColumn(list, kTextColumn, "Text", 620, LVCFMT_LEFT);
}

void TResultsList::Move(int left, int top, int width, int height) {
  MoveWindow(list, left, top, width, height, TRUE);
}

void TResultsList::Append(std::span<const TSearchResult> added) {
  results.insert(results.end(), added.begin(), added.end());
}

bool TResultsList::Flush() {
  if (shownCount == results.size()) {
    return false;
  }
  SyncRowCount();
  return true;
}

void TResultsList::Clear() {
  results.clear();
  SyncRowCount();
}

// The window may already be gone when a search goes on after the main window was closed.
void TResultsList::SyncRowCount() {
  shownCount = results.size();
  if (list != nullptr && IsWindow(list)) {
    SendMessageA(list, LVM_SETITEMCOUNT, results.size(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  }
}

const TSearchResult* TResultsList::FocusedRow() const {
  const std::optional<size_t> focused = FocusedIndex();
  return focused ? &results[*focused] : nullptr;
}

// A row still waiting for a flush is not on the screen, so it cannot have the focus.
std::optional<size_t> TResultsList::FocusedIndex() const {
  const LRESULT focused =
      SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
  if (focused < 0 || static_cast<size_t>(focused) >= shownCount) {
    return std::nullopt;
  }
  return static_cast<size_t>(focused);
}

// The other rows lose the selection first: the list has one selected row, the focused one.
void TResultsList::FocusRow(size_t index) {
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
  SendMessageA(list, LVM_ENSUREVISIBLE, index, FALSE);
}

void TResultsList::FillCell(NMLVDISPINFOA& request) const {
  LVITEMA& item = request.item;
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax < 1 ||
      item.iItem < 0 || static_cast<size_t>(item.iItem) >= shownCount) {
    return;
  }
  const std::string text = CellText(results[static_cast<size_t>(item.iItem)], item.iSubItem);
  lstrcpynA(item.pszText, text.c_str(), item.cchTextMax);
}

} // namespace quillbox
