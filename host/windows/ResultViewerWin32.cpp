// The main window's stand-in for an editor jumping to a hit: a window owned by the main window
// with a read-only text box that shows the lines of the hit's file around it, the hit selected
// and its line in the middle. Entry point: TResultViewer. Covered by
// tests/host/windows/MainWindowWin32Test.cpp and tests/host/windows/xinput_test.sh.
#include "ResultViewerWin32.h"

#include "HostError.h"
#include "ResultSelection.h"
#include "WaitCursorWin32.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace quillbox {

namespace {

constexpr const char* kClassName = "QuillboxResultViewer";
constexpr int kTextBoxId = 1;

// How much of a file the text box holds: Wine's text box takes about half a second for each
// megabyte of text (20 s for a file of 40 MB), so a quarter of one opens at once and still holds
// thousands of lines around the hit. Of the hit's own line it holds 1500 chars on each side: a
// text box draws nothing right of 32,767 pixels (a char of its font is 8 wide), so a hit further
// into a line showed as blank or as other chars.
constexpr TExcerptBudget kExcerptBudget{256 * 1024, 3000};
// The lines around a hit that the text box must hold for the hit to be shown without a load:
// more than the viewer shows above and below its middle.
constexpr int32_t kMarginLines = 100;

void RegisterViewerClass(WNDPROC procedure) {
  static bool registered = false;
  if (registered) {
    return;
  }
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExA(&windowClass) == 0) {
    throw EHostError("cannot register the viewer's class");
  }
  registered = true;
}

// Code reads best in a font whose chars line up.
HFONT CreateViewerFont() {
  return CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     FIXED_PITCH | FF_MODERN, "Courier New");
}

// The height of a line of the text box, which is that of its font.
int LineHeightOf(HWND textBox, HFONT font) {
  HDC dc = GetDC(textBox);
  HGDIOBJ before = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(textBox, dc);
  return metrics.tmHeight > 0 ? metrics.tmHeight : 1;
}

// Below the open editors, over the results list: the list stays in view above and to the left.
RECT ViewerPlace(HWND owner) {
  RECT main{};
  GetWindowRect(owner, &main);
  const int width = (main.right - main.left) * 3 / 5;
  const int height = (main.bottom - main.top) / 2;
  return {main.right - width - 20, main.bottom - height - 40, main.right - 20, main.bottom - 40};
}

} // namespace

// The main window, the viewer's owner, may have taken the viewer's window with it already.
TResultViewer::~TResultViewer() {
  if (window != nullptr && IsWindow(window)) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(std::exchange(window, nullptr));
  }
  if (font != nullptr) {
    DeleteObject(std::exchange(font, nullptr));
  }
}

void TResultViewer::Create(HWND owner) {
  RegisterViewerClass(&WindowProcedure);
  const RECT place = ViewerPlace(owner);
  window = CreateWindowExA(0, kClassName, "", WS_OVERLAPPEDWINDOW, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, owner, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) {
    throw EHostError("cannot create the viewer");
  }
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  textBox =
      CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                          ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                      0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextBoxId)),
                      GetModuleHandleA(nullptr), nullptr);
  if (textBox == nullptr) {
    throw EHostError("cannot create the viewer's text box");
  }
  font = CreateViewerFont();
  SendMessageA(textBox, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  lineHeight = LineHeightOf(textBox, font);
  // No limit below the excerpt's size.
  SendMessageA(textBox, EM_SETLIMITTEXT, 0, 0);
  FitTextBox();
}

void TResultViewer::FitTextBox() {
  RECT client{};
  GetClientRect(window, &client);
  MoveWindow(textBox, 0, 0, client.right, client.bottom, TRUE);
}

void TResultViewer::Open(HWND owner, const TSearchResult& result) {
  if (window == nullptr) {
    Create(owner);
  }
  if (!HoldsHit(result)) {
    Load(result);
  }
  SetWindowTextA(window, ExcerptCaption(result.FileName, result, place).c_str());
  SelectHit(result);
  ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(textBox);
}

// None when the file cannot be looked at; the load that follows says why.
std::optional<TResultViewer::TFileStamp> TResultViewer::StampOf(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  return TFileStamp{uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow, data.ftLastWriteTime};
}

// The loaded lines serve while the file is the same as when it was read.
bool TResultViewer::HoldsHit(const TSearchResult& result) const {
  if (fileName.empty() || result.FileName != fileName ||
      !ExcerptShowsHit(place, result, kMarginLines)) {
    return false;
  }
  const auto stamp = StampOf(fileName);
  return stamp && stamp->Size == fileStamp.Size &&
         CompareFileTime(&stamp->Written, &fileStamp.Written) == 0;
}

// The file is read while the wait cursor shows; a click made meanwhile is dropped.
void TResultViewer::Load(const TSearchResult& result) {
  const TWaitCursor waitCursor;
  fileName.clear();
  const auto stamp = StampOf(result.FileName);
  TFileExcerpt excerpt = ReadFileExcerpt(result.FileName, result, kExcerptBudget);
  text = ViewerText(excerpt.Bytes);
  SetWindowTextA(textBox, text.c_str());
  place = excerpt.Place;
  if (stamp) {
    fileName = result.FileName;
    fileStamp = *stamp;
  }
}

void TResultViewer::SelectHit(const TSearchResult& result) {
  const TTextSpan hit = SelectionOfResult(text, ResultInExcerpt(result, place));
  SendMessageA(textBox, EM_SETSEL, hit.Start, hit.End);
  // Across to the hit on a long line, then up or down to put its line in the middle.
  SendMessageA(textBox, EM_SCROLLCARET, 0, 0);
  CentreLineOf(hit.Start);
}

void TResultViewer::CentreLineOf(size_t charIndex) {
  RECT client{};
  GetClientRect(textBox, &client);
  const LRESULT visibleLines = std::max<LRESULT>(client.bottom / lineHeight, 1);
  const LRESULT line = SendMessageA(textBox, EM_LINEFROMCHAR, charIndex, 0);
  const LRESULT firstVisible = SendMessageA(textBox, EM_GETFIRSTVISIBLELINE, 0, 0);
  SendMessageA(textBox, EM_LINESCROLL, 0, line - visibleLines / 2 - firstVisible);
}

bool TResultViewer::TakesKey(const MSG& message) {
  if (window == nullptr || message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE ||
      (message.hwnd != window && !IsChild(window, message.hwnd))) {
    return false;
  }
  Close();
  return true;
}

// Closed, the viewer is only hidden: the next hit opens in it again.
void TResultViewer::Close() {
  ShowWindow(window, SW_HIDE);
  if (closed) {
    closed();
  }
}

LRESULT CALLBACK TResultViewer::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  auto* self = reinterpret_cast<TResultViewer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
  case WM_SIZE:
    if (self != nullptr) {
      self->FitTextBox();
    }
    return 0;
  case WM_SETFOCUS:
    if (self != nullptr) {
      SetFocus(self->textBox);
    }
    return 0;
  case WM_CTLCOLORSTATIC: {
    // A read-only text box would be grey, like a label; a file reads better on white.
    auto* dc = reinterpret_cast<HDC>(wParam);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  case WM_CLOSE:
    if (self != nullptr) {
      self->Close();
    } else {
      ShowWindow(window, SW_HIDE);
    }
    return 0;
  default:
    return DefWindowProcA(window, message, wParam, lParam);
  }
}

} // namespace quillbox
