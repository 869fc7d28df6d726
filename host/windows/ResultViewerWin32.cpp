// The main window's stand-in for an editor jumping to a hit: a window owned by the main window
// with a read-only text box that shows the hit's file, its line scrolled into view and the hit
// selected. Entry point: TResultViewer. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#include "ResultViewerWin32.h"

#include "HostError.h"
#include "ResultSelection.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace quillbox {

namespace {

constexpr const char* kClassName = "QuillboxResultViewer";
constexpr int kTextBoxId = 1;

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

std::string ReadFileBytes(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    throw EHostError("cannot open '" + name + "' to show the hit");
  }
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) {
    throw EHostError("cannot read '" + name + "' to show the hit");
  }
  return bytes;
}

// Code reads best in a font whose chars line up.
HFONT CreateViewerFont() {
  return CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     FIXED_PITCH | FF_MODERN, "Courier New");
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
  // As much text as the box can hold: the whole file.
  SendMessageA(textBox, EM_SETLIMITTEXT, 0, 0);
  FitTextBox();
}

void TResultViewer::FitTextBox() {
  RECT client{};
  GetClientRect(window, &client);
  MoveWindow(textBox, 0, 0, client.right, client.bottom, TRUE);
}

void TResultViewer::Open(HWND owner, const TSearchResult& result) {
  const std::string text = ViewerText(ReadFileBytes(result.FileName));
  if (window == nullptr) {
    Create(owner);
  }
  const std::string caption = result.FileName + " - line " +
                              std::to_string(static_cast<int64_t>(result.Line) + 1) +
                              " (read-only)";
  SetWindowTextA(window, caption.c_str());
  SetWindowTextA(textBox, text.c_str());
  const TTextSpan hit = SelectionOfResult(text, result);
  SendMessageA(textBox, EM_SETSEL, hit.Start, hit.End);
  SendMessageA(textBox, EM_SCROLLCARET, 0, 0);
  ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(textBox);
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
    // Closed, the viewer is only hidden: the next hit opens in it again.
    ShowWindow(window, SW_HIDE);
    return 0;
  default:
    return DefWindowProcA(window, message, wParam, lParam);
  }
}

} // namespace quillbox
